#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class Entity;
class Graphic;

/// Process-wide UI bookkeeping: the live canvases, the layout generation and pointer raycasts. Main thread only.
class UiSystem {
public:
    /// Canvases that are active and enabled, in the order they switched on.
    static const std::vector<Canvas*>& canvases();
    static void AddCanvas(Canvas* _c);
    static void RemoveCanvas(Canvas* _c);

    /// Something that affects layout changed; every canvas lays out again before its next use.
    static void MarkLayoutDirty();
    static std::uint64_t layoutGeneration();
    /// A UI component was added or destroyed: cached component lists are rebuilt (and layouts redone).
    static void MarkStructureDirty();
    static std::uint64_t structureGeneration();
    /// True while a layout pass runs (changes made by layout controllers then do not re-dirty).
    static bool inLayout();
    static void SetInLayout(bool _in);

    /// Lays out every root canvas that is stale.
    static void EnsureLayout(bool _scanTransforms);
    /// The topmost raycast-target graphic under a screen point (pixels, y up), across canvases from the highest
    /// sorting order down; null when none.
    static Graphic* Raycast(glm::vec2 _screen);
    /// Whether finger `_fingerId` of this frame's touches is over a raycast-target graphic.
    static bool IsFingerOverUi(int _fingerId);
    /// Installs IsFingerOverUi as the input service's over-UI query; nothing without an input system.
    static void InstallPointerQuery();

    /// Text rasterisations asked for by UI texts since start-up (each changed text or style is one).
    static std::uint64_t textRenders();
    static void CountTextRender();
};

}  // namespace engine
