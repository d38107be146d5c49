#pragma once
#include <memory>
#include <vector>

#include "engine/input/input_event.hpp"

union SDL_Event;

namespace engine {

/// Turns SDL's device events into our input events: finger ids to small ids, normalised and window coordinates to
/// pixels with y up, SDL keys and controller buttons to our codes, controllers to pad slots (opening them when
/// asked to), and the left stick to four direction buttons. Keeps the device bookkeeping that this needs.
class SdlInputTranslator {
public:
    /// `_openControllers`: open game controllers as they are attached (needs SDL's game-controller subsystem).
    explicit SdlInputTranslator(bool _openControllers);
    ~SdlInputTranslator();
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    /// Appends the input events that `_event` stands for to `_out` (none for events input does not use).
    void Translate(const SDL_Event& _event, std::vector<InputEvent>& _out);
    /// True once any real finger event was seen.
    bool sawFinger() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
