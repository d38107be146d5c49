#pragma once
// Render-folder internal: the GL context's life, so GPU objects made in one context are never freed in another.

namespace engine::gl {

/// Non-zero while a GL context is current; a new number for every context made.
unsigned ContextGeneration();
/// Called by the render system when it makes (true) or destroys (false) its context.
void SetContextAlive(bool _alive);

}  // namespace engine::gl
