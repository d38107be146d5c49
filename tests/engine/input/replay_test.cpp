/*
 * Tests recording input to a text file, reading it back and playing it. The main test runs a
 * scripted session, describes each frame as text, then plays the file in a fresh engine and
 * expects the same lines. Further tests build a Replay in code or parse it from text, to pin down
 * frame numbers, the end mark, scaling to the screen and the handling of bad lines. Frame numbers
 * in a replay start at 0. The last test checks that playback sets the pace of game time even when
 * the engine is not in lockstep.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/replay.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "input_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::GamepadButton;
using engine::InputEvent;
using engine::InputEventType;
using engine::KeyCode;
using engine::Replay;
using engine::TouchAction;
using ozla_test::DescribeFrame;
using ozla_test::InputFixture;

using Replays = InputFixture;

// A session that uses every kind of event, including same-frame bursts that spill into later frames.
void Script(engine::InputSystem& _in, int _frame) {
    // Frames without a case inject nothing. They give events held back from a burst time to come
    // out, and let held input go on without changes.
    switch (_frame) {
    case 1: _in.InjectTouch(0, TouchAction::Down, {1500.25f, 540.f}); break;
    case 2:
        _in.InjectTouch(0, TouchAction::Move, {1510.5f, 560.125f});
        _in.InjectTouch(1, TouchAction::Down, {200, 300});
        break;
    case 4:
        // Finger 1 is already down, so this is a move, a lift and a complete second tap in one
        // frame. The second tap can't share a frame with the lift and has to come out later.
        _in.InjectTouch(1, TouchAction::Move, {200, 420});
        _in.InjectTouch(1, TouchAction::Up, {200, 421});
        _in.InjectTouch(1, TouchAction::Down, {210, 300});
        _in.InjectTouch(1, TouchAction::Up, {210, 300});
        break;
    case 5:
        // Press and release together: the press shows in this frame and the release in the next.
        _in.InjectKey(KeyCode::Space, true);
        _in.InjectKey(KeyCode::Space, false);
        _in.InjectGamepadConnected(0, "Test Pad 360");
        _in.InjectGamepadButton(GamepadButton::Start, true, 0);
        break;
    case 7:
        // Neither 0.1 nor 1079.9 has an exact binary form, so the file must write enough digits to
        // give back the same float.
        _in.InjectMouseMove({0.1f, 1079.9f});
        _in.InjectMouseButton(0, true, {0.1f, 1079.9f});
        _in.InjectMouseButton(2, true, {0.1f, 1079.9f});
        break;
    // Focus goes while finger 0, two mouse buttons and the Start button are down, so the recording
    // holds a loss of focus with much to let go.
    case 8: _in.InjectFocusLost(); break;
    case 9:
        // This lift, like the touch cancel one frame later, comes after the loss of focus.
        // Playback has to treat such late events just as the live run did.
        _in.InjectMouseButton(0, false, {3, 3});
        _in.InjectKey(KeyCode::LeftShift, true);
        _in.InjectGamepadDisconnected(0);
        break;
    case 10: _in.InjectTouch(0, TouchAction::Cancel, {1, 1}); break;
    default: break;
    }
}

TEST_F(Replays, PlayedBackRecordingGivesTheSameFrames) {
    ozla_test::TempDir dir;
    const std::string path = dir.File("session.replay");
    constexpr int kFrames = 16;

    // Recording starts before the first frame, so the loop counter and the frame numbers in the
    // file agree.
    ASSERT_TRUE(m_input->StartRecording(path));
    EXPECT_TRUE(m_input->isRecording());
    std::vector<std::string> recorded;
    for (int f = 0; f < kFrames; ++f) {
        // Inject, run, describe: the playback loop below keeps the same order without the
        // injections, so the two lists line up frame by frame.
        Script(*m_input, f);
        Frame();
        recorded.push_back(DescribeFrame());
    }
    m_input->StopRecording();
    EXPECT_FALSE(m_input->isRecording());

    const auto file = Replay::Load(path);
    ASSERT_TRUE(file);
    // The script's last event is in frame 10. A length of 16 shows that the file also keeps the
    // idle frames at the end.
    EXPECT_EQ(file->frameCount(), static_cast<std::uint32_t>(kFrames));
    EXPECT_EQ(file->screenWidth(), 1920);

    // The session ends with LeftShift still down. Playing into the same engine would start from
    // that state and the first lines would differ.
    Reset();
    ASSERT_TRUE(m_input->StartPlayback(path));
    std::vector<std::string> played;
    while (m_input->isPlaying()) {
        // Stops the test if playback does not end, instead of looping forever.
        ASSERT_LT(played.size(), 100u);
        Frame();
        played.push_back(DescribeFrame());
    }
    EXPECT_TRUE(m_input->playbackFinished());
    // Compares the number of frames as well as their text, so a playback one frame too long or
    // short also fails.
    EXPECT_EQ(played, recorded);
    // The script really exercised the input: touches, held-over taps, pads and keys all show up.
    const std::string all = [&] {
        std::string s;
        for (const auto& r : recorded) s += r + "\n";
        return s;
    }();
    // Guards against two equal but empty runs. "f1:Began@210,300" is the second tap held over from
    // frame 4, and "Space^" is the release held over from frame 5.
    for (const char* seen : {"f1:Began@210,300", "f0:Canceled", "Space=heldv", "Space^", "pad0Start=heldv", "[Test Pad 360]", "M2v", "LeftShift=held"})
        EXPECT_NE(all.find(seen), std::string::npos) << seen;
}

TEST_F(Replays, PlaybackIgnoresDeviceEventsAndEndsAtTheEndMark) {
    Replay r;
    // Numbered from 0, so the press arrives in the third frame, where the counter below has
    // already reached 3.
    ASSERT_TRUE(r.Add(2, InputEvent::Key(true, static_cast<int>(KeyCode::Return))));
    // An end frame of 5 means that frames 0 to 4 are played, although the last event is in frame
    // 2.
    r.SetEndFrame(5);
    m_input->StartPlayback(r);
    int frames = 0;
    while (m_input->isPlaying()) {
        m_input->InjectKey(KeyCode::A, true);  // injection still works during playback
        Frame();
        ++frames;
        EXPECT_EQ(engine::Input::GetKeyDown(KeyCode::Return), frames == 3) << frames;
    }
    EXPECT_EQ(frames, 5);
    // The injected key was pressed by hand and stays down after the replay has ended.
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::A));

    // An empty replay has no frame to play, so it counts as finished at once, without a call to
    // Frame().
    m_input->StartPlayback(Replay{});
    EXPECT_FALSE(m_input->isPlaying());
    EXPECT_TRUE(m_input->playbackFinished());
}

TEST_F(Replays, ReleaseHeldLetsGoWhatAStoppedReplayHeldWithoutALossOfFocus) {
    // One held input of each kind: key, finger, pad button and mouse button, all pressed in frame
    // 0.
    Replay r;
    ASSERT_TRUE(r.Add(0, InputEvent::Key(true, static_cast<int>(KeyCode::Space))));
    ASSERT_TRUE(r.Add(0, InputEvent::Touch(engine::InputEventType::TouchDown, 3, {1500.f, 500.f})));
    ASSERT_TRUE(r.Add(0, InputEvent::Pad(true, 1, static_cast<int>(engine::GamepadButton::A))));
    ASSERT_TRUE(r.Add(0, InputEvent::Mouse(engine::InputEventType::MouseDown, 1, {20.f, 20.f})));
    // Far beyond the two frames run here, so the replay is stopped midway and has no releases of
    // its own to play.
    r.SetEndFrame(100);
    m_input->StartPlayback(r);
    Frame();
    // The second frame takes the input past its first edge, so what follows is a release of
    // something held.
    Frame();
    ASSERT_TRUE(engine::Input::GetKey(KeyCode::Space));
    // Mouse button 1 does not act as a finger, so finger 3 is the one touch.
    ASSERT_EQ(engine::Input::touchCount(), 1);
    m_input->StopPlayback();
    // ReleaseHeld follows StopPlayback, so the replay can add nothing afterwards. The releases
    // become visible in the next frame, like injected ones.
    m_input->ReleaseHeld();
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(engine::Input::GetButtonUp(engine::GamepadButton::A, 1));
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(1));
    ASSERT_EQ(engine::Input::touchCount(), 1);
    // The finger is cancelled, not ended, so it can't be taken for a tap. It stays in the list for
    // this one frame.
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
    EXPECT_FALSE(engine::Input::focusLostThisFrame()) << "not taken for the app leaving";
    Frame();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_FALSE(engine::Input::anyKey());
    m_input->ReleaseHeld();  // nothing held: nothing to do
    EXPECT_EQ(m_input->queuedCount(), 0u);
}

TEST_F(Replays, PositionsFollowTheScreenSize) {
    const auto r = Replay::Parse("ozla-replay 1\nscreen 1920 1080\n0 touch 2 down 960 270\n");
    ASSERT_TRUE(r);
    // The size changes after parsing and before playback, so the scaling must use the screen size
    // at play time: 960 of 1920 becomes 480 of 960, and 270 of 1080 becomes 135 of 540.
    engine::Screen::SetSize(960, 540);
    m_input->StartPlayback(*r);
    Frame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(engine::Input::GetTouch(0).position, glm::vec2(480, 135));
    // Without an end mark the replay ends with the frame of its last event, here frame 0, so one
    // frame finishes it.
    EXPECT_FALSE(m_input->isPlaying());
}

TEST(ReplayFile, TextRoundTripsEveryEventExactly) {
    Replay r;
    r.SetScreenSize(2400, 1080);
    // The list takes values at the edge: finger 31 and pad slot 7 are the highest accepted, and
    // 1e-7 needs an exponent or many digits. The pad name has a double space and a '#', which must
    // be neither collapsed nor read as a comment.
    const InputEvent events[] = {
        InputEvent::Touch(InputEventType::TouchDown, 31, {0.1f, 1234.5678f}),
        InputEvent::Touch(InputEventType::TouchMove, 31, {-0.f, 1e-7f}),
        InputEvent::Touch(InputEventType::TouchUp, 31, {3, 4}),
        InputEvent::Touch(InputEventType::TouchCancel, 0, {5, 6}),
        InputEvent::Mouse(InputEventType::MouseMove, 0, {7.75f, 8}),
        InputEvent::Mouse(InputEventType::MouseDown, 1, {9, 10}),
        InputEvent::Mouse(InputEventType::MouseUp, 2, {11, 12}),
        InputEvent::Key(true, static_cast<int>(KeyCode::Alpha7)),
        InputEvent::Key(false, static_cast<int>(KeyCode::F12)),
        InputEvent{InputEventType::PadConnected, 7, 0, {}, "Pad  with # and spaces"},
        InputEvent::Pad(true, 7, static_cast<int>(GamepadButton::LeftStickRight)),
        InputEvent::Pad(false, 7, static_cast<int>(GamepadButton::A)),
        InputEvent{InputEventType::PadDisconnected, 7, 0, {}, {}},
        InputEvent{InputEventType::FocusLost, 0, 0, {}, {}},
    };
    std::uint32_t frame = 0;
    // Puts the events in frames 3, 6, 9 and so on up to 42, because frame numbers may not go
    // backwards.
    for (const InputEvent& e : events) ASSERT_TRUE(r.Add(frame += 3, e));
    r.SetEndFrame(100);
    const auto back = Replay::Parse(r.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r) << r.ToText();
    // The end mark decides the length; the last event alone would give 43.
    EXPECT_EQ(back->frameCount(), 100u);
}

TEST(ReplayFile, ReadsCommentsBlankLinesAndWindowsLineEnds) {
    // Mixes comments before and after the header, blank lines, a leading tab, repeated spaces and
    // trailing blanks, with a carriage return before each line feed.
    const auto r = Replay::Parse("# made by hand\r\n\r\nozla-replay 1\r\n  # a comment\r\n3 key Escape down\r\n\t4   touch 1 up 2 3  \r\n");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->events().size(), 2u);
    EXPECT_EQ(r->events()[0], (engine::ReplayEvent{3, InputEvent::Key(true, static_cast<int>(KeyCode::Escape))}));
    EXPECT_EQ(r->events()[1], (engine::ReplayEvent{4, InputEvent::Touch(InputEventType::TouchUp, 1, {2, 3})}));
    // The last event is in frame 4 and there is no end mark, so the length is 4 + 1.
    EXPECT_EQ(r->frameCount(), 5u);
}

TEST(ReplayFile, BadInputIsLoggedAndRejectedOrSkipped) {
    // A fault in the header rejects the text as a whole. A fault in a later line skips that line,
    // and events counts the ones that remain.
    struct Case {
        std::string text;
        bool parses;
        std::size_t events;
        std::string log;
    };
    const std::string h = "ozla-replay 1\n";
    const Case cases[] = {
        {"", false, 0, "no 'ozla-replay 1' header"},
        {"\n# only a comment\n", false, 0, "no 'ozla-replay 1' header"},
        {"hello\n0 key A down\n", false, 0, "not a replay file"},
        {"ozla-replay 2\n", false, 0, "unsupported replay version"},
        {"ozla-replay one\n", false, 0, "unsupported replay version"},
        {h + "0 touch 32 down 1 2\n0 key A down\n", true, 1, "demo:2: finger id"},
        {h + "0 touch -1 down 1 2\n", true, 0, "finger id"},
        {h + "0 touch 0 press 1 2\n", true, 0, "touch action"},
        {h + "0 touch 0 down nan 2\n", true, 0, "finite numbers"},
        {h + "0 touch 0 down inf 2\n", true, 0, "finite numbers"},
        {h + "0 touch 0 down 1\n", true, 0, "finite numbers"},
        {h + "0 touch 0 down 1e30 2\n", true, 0, "out of range"},
        {h + "0 mouse down thumb 1 2\n", true, 0, "mouse button"},
        {h + "0 mouse jump\n", true, 0, "mouse action"},
        {h + "0 key Spacebar down\n", true, 0, "unknown key"},
        {h + "0 key A pressed\n", true, 0, "key action"},
        {h + "0 key A down extra\n", true, 0, "unexpected text"},
        {h + "0 pad 8 A down\n", true, 0, "pad slot"},
        {h + "0 pad 0 Z down\n", true, 0, "unknown pad button"},
        {h + "0 pad 0 connected \x01 bad\n", true, 0, "pad name"},
        {h + "0 pad 0 connected   \n", true, 0, "pad name"},
        {h + "0 pad 0 connected " + std::string(129, 'x') + "\n", true, 0, "pad name"},
        {h + "0 focus found\n", true, 0, "focus lost"},
        {h + "0 wiggle\n", true, 0, "unknown event kind"},
        {h + "x key A down\n", true, 0, "frame number"},
        {h + "-1 key A down\n", true, 0, "frame number"},
        {h + "2147483648 key A down\n", true, 0, "frame number"},
        {h + "5 key A down\n3 key A up\n", true, 1, "goes back before frame 5"},
        {h + "3 end\n4 key A down\n", true, 0, "nothing may follow the end mark"},
        {h + "screen 0 100\n", true, 0, "screen size"},
        {h + "0 key A down\nscreen 10 10\n", true, 1, "before the events"},
        {h + std::string(5000, '9') + " key A down\n", true, 0, "frame number"},
        {h + std::string("0 key A down\0\n", 14), true, 0, "key action"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, as one case holds a line of 5000 digits.
        SCOPED_TRACE(c.text.substr(0, 60));
        // A new capture for each case, so a message from an earlier one can't satisfy the check.
        engine::LogCapture log;
        const auto r = Replay::Parse(c.text, "demo");
        ASSERT_EQ(r.has_value(), c.parses);
        if (r) {
            EXPECT_EQ(r->events().size(), c.events);
        }
        EXPECT_TRUE(log.Contains(c.log)) << (log.Lines().empty() ? std::string("(no log)") : log.Lines().back().second);
    }
}

TEST(ReplayFile, ManyBadLinesAreSummarised) {
    std::string text = "ozla-replay 1\n";
    for (int i = 0; i < 50; ++i) text += "0 nonsense\n";
    engine::LogCapture log;
    const auto r = Replay::Parse(text, "noisy");
    ASSERT_TRUE(r);
    // Twenty lines are reported one by one and the rest in a single summary: 20 + 1 warnings, with
    // 50 - 20 = 30 lines left over.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 21);
    EXPECT_TRUE(log.Contains("30 more bad lines"));
}

TEST(ReplayFile, MissingFileAndUnwritablePathFailCleanly) {
    engine::LogCapture log;
    EXPECT_FALSE(Replay::Load("/nonexistent/dir/x.replay"));
    EXPECT_FALSE(Replay{}.Save("/nonexistent/dir/x.replay"));
    engine::Engine e(ozla_test::HeadlessConfig());
    // This input system is not added to the engine; the calls below need no frame to report their
    // failure.
    engine::InputSystem input(engine::InputSettings{.useDevices = false});
    EXPECT_FALSE(input.StartRecording("/nonexistent/dir/x.replay"));
    EXPECT_FALSE(input.isRecording());
    // The explicit string picks the overload that takes a path.
    EXPECT_FALSE(input.StartPlayback(std::string("/nonexistent/dir/x.replay")));
    EXPECT_FALSE(input.isPlaying());
    // Load, Save, StartRecording and StartPlayback must each leave an error. The check is a lower
    // bound, as one failure may log more than once.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 4);

    ozla_test::TempDir dir;
    // A folder exists but holds no text. It has to be named as a folder and not reported as an
    // empty replay.
    EXPECT_FALSE(input.StartPlayback(dir.path()));
    EXPECT_TRUE(log.Contains("is a folder, not a replay file"));
    EXPECT_FALSE(log.Contains("empty"));
}

}  // namespace

namespace {

// A windowed run's frames follow the clock; a replay must still meet its events at the recorded game times.
TEST(ReplayTiming, PlaybackRunsInLockstepInAWindowToo) {
    engine::EngineConfig config = ozla_test::HeadlessConfig();
    // With lockstep off, the step passed to Frame() sets the pace as long as no replay does.
    config.lockstep = false;
    engine::Engine e(config);
    auto* input = e.AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    Replay r;
    ASSERT_TRUE(r.Add(3, InputEvent::Key(true, static_cast<int>(KeyCode::Space))));
    input->StartPlayback(r);
    float pressedAt = -1.f;
    for (int i = 0; i < 6; ++i) {
        e.Frame(0.25);  // a slow window: a quarter of a second per frame
        if (engine::Input::GetKeyDown(KeyCode::Space)) pressedAt = engine::Time::time();
    }
    // Frame 3 is the fourth one, so the time is 4/60, about 0.067. Following the clock would give
    // 4 * 0.25 = 1 second.
    EXPECT_NEAR(pressedAt, 4.f / 60.f, 1e-5f) << "the fourth frame, at the game time it was recorded";
    // The only event was in the fourth frame, yet the fifth and sixth also took 1/60 each: the
    // fixed step holds until StopPlayback is called.
    EXPECT_NEAR(engine::Time::time(), 6.f / 60.f, 1e-5f);
    input->StopPlayback();
    e.Frame(0.25);
    // One clock-driven frame on top of the six fixed ones: 0.1 + 0.25 = 0.35.
    EXPECT_NEAR(engine::Time::time(), 6.f / 60.f + 0.25f, 1e-5f) << "after the replay the clock rules again";
}

}  // namespace
