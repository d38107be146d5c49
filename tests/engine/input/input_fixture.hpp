#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"

namespace ozla_test {

/// Lockstep and headless, as every input test runs.
engine::EngineConfig HeadlessConfig();

/// A lockstep headless engine with an input system driven by injection only, on a 1920 x 1080 screen.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    /// A fresh engine and input system (replays are played into a fresh one).
    void Reset(engine::InputSettings _settings = {.useDevices = false});
    /// Runs one frame.
    void Frame() { m_engine->RunFrames(1); }

    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
};

/// Everything the facade reports this frame, as one line; frames compare equal when their input is equal.
std::string DescribeFrame();

}  // namespace ozla_test
