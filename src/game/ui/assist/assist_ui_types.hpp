#pragma once

namespace ozla {

/// Registers the assist options page and the remapping controller.
void RegisterAssistUiTypes();

}  // namespace ozla
