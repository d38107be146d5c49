// The generated music and sounds: present, decodable, marked, clean, seamless, recognisable and repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/frame_source.hpp"
#include "engine/core/log.hpp"
#include "generator.hpp"
#include "support/temp_dir.hpp"

namespace {

// Checks the generated audio from two sides: one test renders everything again and compares bytes
// with the build's copy, while others decode the build's files and measure them. The two tables
// name the expected files, and AllFiles turns them into the relative paths used for both folders.
// A theme's tempo and loop length give its expected duration, loop marks and bar points. Decoded
// samples then serve for level, drift, the loop seam and, through zero crossings, pitch. The last
// test asks for things that must fail and expects a log entry.
struct ThemeRow {
    const char* file;
    int bpm;
    int loopBars;
};

// The game's theme table, written out here so a row missing from the generator is caught.
const ThemeRow kThemes[] = {
    {"other", 96, 8},     {"menu", 88, 8},   {"map", 100, 8},     {"hills", 112, 8},   {"mountains", 104, 8},
    {"forest", 92, 8},    {"caves", 84, 8},  {"credits", 90, 16}, {"congrats", 120, 8},
};

// A new sound has to be added here to be tested, as nothing walks the folder to find it.
const char* const kSounds[] = {"jump",      "doublejump", "walljump", "jumpdown", "duck",         "LosingPower", "OzlaDeath",     "MagicBall",
                               "TakeFeather", "EndPanel", "Accept",   "Cancel",   "PCMoveCursor", "ViewPhoto",   "VolumeFeedback"};

std::string MusicPath(const ThemeRow& _t) { return std::string("Audio/Music/") + _t.file + ".ogg"; }
std::string SoundPath(const char* _name) { return std::string("Audio/Sounds/") + _name + ".ogg"; }

// Binary mode keeps the bytes unchanged for the comparison. A file that cannot be opened reads as
// an empty string.
std::string ReadFile(const std::string& _path) {
    std::ifstream in(_path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> AllFiles() {
    std::vector<std::string> all;
    for (const auto& t : kThemes) all.push_back(MusicPath(t));
    for (const char* s : kSounds) all.push_back(SoundPath(s));
    return all;
}

// The content checks read what the build generated into its asset folder (the test target depends on it, so
// it is always fresh); one test regenerates everything into a temp folder and compares the bytes.
class AudioGen : public ::testing::Test {
protected:
    static std::string File(const std::string& _rel) { return ozla_test::AssetDir() + "/" + _rel; }

    // When loading fails, pcm stays null, so tests assert it before they call Mono or read
    // samples.
    struct Decoded {
        std::shared_ptr<engine::AudioClip> clip;
        std::shared_ptr<const engine::audio_detail::PcmData> pcm;
        // Left + right halved: enough for level and pitch checks.
        float Mono(std::int64_t _frame) const {
            // Samples are interleaved: frame 10 of a stereo clip is at indices 20 and 21.
            const auto i = static_cast<std::size_t>(_frame) * static_cast<std::size_t>(pcm->channels);
            return pcm->channels == 2 ? 0.5f * (pcm->samples[i] + pcm->samples[i + 1]) : pcm->samples[i];
        }
    };
    static Decoded Decode(const std::string& _rel) {
        Decoded d;
        d.clip = engine::AudioClip::Load(File(_rel), engine::AudioClip::LoadMode::Decompressed);
        if (d.clip->loaded()) d.pcm = d.clip->DecodedPcm();
        return d;
    }
};

TEST_F(AudioGen, AFreshRunWritesEveryFileWithTheSameBytesAsTheBuild) {
    ozla_test::TempDir dir;
    ASSERT_TRUE(audiogen::GenerateAll(dir.path(), 2));
    for (const auto& rel : AllFiles()) {
        SCOPED_TRACE(rel);
        ASSERT_TRUE(std::filesystem::exists(dir.File(rel)));
        const std::string fresh = ReadFile(dir.File(rel));
        // Without this, an empty fresh file would match a missing or empty build copy.
        EXPECT_FALSE(fresh.empty());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
        EXPECT_TRUE(fresh == ReadFile(File(rel))) << "differs from the build's copy (not deterministic, or a stale build)";
    }
    // A single file rendered on its own is the same too: no state leaks between files or threads.
    EXPECT_TRUE(audiogen::RenderAsset("Audio/Sounds/doublejump.ogg") == ReadFile(dir.File("Audio/Sounds/doublejump.ogg")));
}

TEST_F(AudioGen, WritesEveryThemeAndSoundAsDecodableStereo) {
    for (const auto& rel : AllFiles()) {
        SCOPED_TRACE(rel);
        ASSERT_TRUE(std::filesystem::exists(File(rel)));
        const Decoded d = Decode(rel);
        ASSERT_TRUE(d.clip->loaded()) << d.clip->error();
        EXPECT_EQ(d.clip->channels(), 2);
        EXPECT_TRUE(d.clip->frequency() == 44100 || d.clip->frequency() == 48000);
        ASSERT_TRUE(d.pcm);
        EXPECT_GT(d.pcm->frames, d.clip->frequency() / 50);  // at least 20 ms
    }
}

TEST_F(AudioGen, ThemesSpanIntroLoopAndTailBarsAndCarryTheirMarks) {
    for (const auto& t : kThemes) {
        SCOPED_TRACE(t.file);
        const auto clip = engine::AudioClip::Load(File(MusicPath(t)));
        ASSERT_TRUE(clip->loaded());
        // Seconds in a bar of four beats, 4 * 60 / bpm: 2.5 s at 96 bpm.
        const double bar = 240.0 / t.bpm;
        const int rate = clip->frequency();
        // The 2 stands for one intro bar and one tail bar. At 96 bpm with 8 loop bars that makes
        // 10 bars, or 25 s. One frame of tolerance allows for rounding.
        EXPECT_NEAR(static_cast<double>(clip->samples()), (2 + t.loopBars) * bar * rate, 1.0);
        ASSERT_TRUE(clip->Comment("LOOPSTART") && clip->Comment("LOOPEND") && clip->Comment("OZLA_POINTS"));
        EXPECT_NEAR(std::stod(*clip->Comment("LOOPSTART")), bar * rate, 1.0);
        // The loop starts after the intro bar and ends before the tail bar: 2.5 s to 22.5 s in the
        // same example.
        EXPECT_NEAR(std::stod(*clip->Comment("LOOPEND")), (1 + t.loopBars) * bar * rate, 1.0);
        std::vector<double> points;
        std::istringstream in(*clip->Comment("OZLA_POINTS"));
        for (std::string tok; std::getline(in, tok, ',');) points.push_back(std::stod(tok));
        // One point for the start of each bar, intro and tail included, and none for the end of
        // the file: 10 points for 8 loop bars.
        ASSERT_EQ(points.size(), static_cast<std::size_t>(t.loopBars + 2));
        // The tolerance is in seconds, and 1e-5 is less than half a frame at 48 kHz.
        for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i], static_cast<double>(i) * bar, 1e-5);
    }
}

TEST_F(AudioGen, NothingClipsNothingDriftsAndEveryFileStartsAndEndsQuiet) {
    for (const auto& rel : AllFiles()) {
        SCOPED_TRACE(rel);
        const Decoded d = Decode(rel);
        ASSERT_TRUE(d.pcm);
        float peak = 0.f;
        double sum = 0.0;
        for (float v : d.pcm->samples) {
            // Must come before the peak: std::max(peak, NaN) returns peak, so a NaN would pass the
            // level checks unseen.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            sum += v;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.2f);  // audible, normalised
        // The mean over all samples is the constant offset, which should be close to zero.
        EXPECT_LT(std::fabs(sum / static_cast<double>(d.pcm->samples.size())), 0.005);
        // A first or last sample away from zero would be heard as a click.
        EXPECT_LT(std::fabs(d.Mono(0)), 0.02f);
        EXPECT_LT(std::fabs(d.Mono(d.pcm->frames - 1)), 0.02f);
    }
}

TEST_F(AudioGen, LoopEndRunsOnIntoTheLoopStartWithoutAClick) {
    for (const auto& t : kThemes) {
        SCOPED_TRACE(t.file);
        const Decoded d = Decode(MusicPath(t));
        ASSERT_TRUE(d.pcm);
        ASSERT_TRUE(d.clip->Comment("LOOPSTART") && d.clip->Comment("LOOPEND"));
        const auto start = static_cast<std::int64_t>(std::stoll(*d.clip->Comment("LOOPSTART")));
        const auto end = static_cast<std::int64_t>(std::stoll(*d.clip->Comment("LOOPEND")));
        const int ch = d.pcm->channels;
        // These bounds also keep the indices in at() valid. LOOPEND is exclusive, so it may equal
        // the frame count.
        ASSERT_TRUE(start > 0 && start < end && end <= d.pcm->frames);
        auto at = [&](std::int64_t _f, int _c) { return d.pcm->samples[static_cast<std::size_t>(_f * ch + _c)]; };
        double meanStep = 0.0;
        // Averages the change between neighbouring frames inside the loop, giving a scale for the
        // seam that suits each theme's own loudness and brightness.
        for (std::int64_t f = start; f + 1 < end; ++f)
            for (int c = 0; c < ch; ++c) meanStep += std::fabs(at(f + 1, c) - at(f, c));
        meanStep /= static_cast<double>((end - start - 1) * ch);
        // Across the jump: the last frame of the loop followed by its first.
        double jump = 0.0;
        // Takes the worse channel, so a click on one side is not averaged away by the other.
        for (int c = 0; c < ch; ++c) jump = std::max(jump, static_cast<double>(std::fabs(at(start, c) - at(end - 1, c))));
        // The same measure for cuts to points spread over the loop shows what a real seam would look like.
        double cut = 0.0;
        const int cuts = 256;
        // Dividing by cuts + 2 puts the points at 1/258 to 256/258 of the loop, so neither the
        // true loop start nor the end is among them.
        for (int k = 1; k <= cuts; ++k)
            for (int c = 0; c < ch; ++c) cut += std::fabs(at(start + (end - start) * k / (cuts + 2), c) - at(end - 1, c));
        cut /= cuts * ch;
        // A silent loop would have no step size to measure the jump against.
        EXPECT_GT(meanStep, 1e-4);
        EXPECT_LT(jump, 4.0 * meanStep) << "jump " << jump << ", typical step " << meanStep;
        // The control for the check above: if arbitrary cuts also stayed under the limit, a small
        // jump would prove nothing.
        EXPECT_GT(cut, 4.0 * meanStep) << "a cut anywhere would pass too";
    }
}

// Zero crossings per second in [_from, _to) seconds: tracks the pitch of a tonal sound.
double CrossingRate(const std::shared_ptr<const engine::audio_detail::PcmData>& _pcm, double _from, double _to) {
    // The window is cut off at the end of the clip, and the rate below is divided by the length
    // really read.
    const auto a = static_cast<std::int64_t>(_from * _pcm->rate), b = std::min<std::int64_t>(_pcm->frames, static_cast<std::int64_t>(_to * _pcm->rate));
    int crossings = 0;
    float prev = 0.f;
    for (std::int64_t f = a; f < b; ++f) {
        // Reads the first channel only.
        const float v = _pcm->samples[static_cast<std::size_t>(f * _pcm->channels)];
        // Zero counts as positive. The first frame is skipped because prev has no real sample yet,
        // and a negative start would count as a crossing. A pure tone crosses twice per cycle, so
        // 440 Hz gives about 880; callers compare only ratios.
        if ((v >= 0.f) != (prev >= 0.f) && f > a) ++crossings;
        prev = v;
    }
    return crossings / (static_cast<double>(b - a) / _pcm->rate);
}

TEST_F(AudioGen, PitchedSoundsMoveTheWayTheirNamesSay) {
    struct Case {
        const char* name;
        // Two windows in seconds from the start of the sound, whose crossing rates are compared.
        double earlyFrom, earlyTo, lateFrom, lateTo;
        bool rises;
    };
    const Case cases[] = {
        {"jump", 0.01, 0.06, 0.12, 0.17, true},
        {"doublejump", 0.01, 0.06, 0.15, 0.21, true},
        {"LosingPower", 0.05, 0.25, 0.7, 0.9, false},
        {"duck", 0.03, 0.12, 0.25, 0.33, false},
        {"Accept", 0.01, 0.08, 0.10, 0.18, true},
        {"Cancel", 0.01, 0.08, 0.10, 0.18, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(SoundPath(c.name));
        ASSERT_TRUE(d.pcm);
        const double early = CrossingRate(d.pcm, c.earlyFrom, c.earlyTo), late = CrossingRate(d.pcm, c.lateFrom, c.lateTo);
        // The pitch must move by a clear factor: from an early rate of 1300, a rise needs more
        // than 1690 and a fall less than 1000.
        if (c.rises) EXPECT_GT(late, early * 1.3) << early << " -> " << late;
        else EXPECT_LT(late, early / 1.3) << early << " -> " << late;
    }
    // The double jump goes higher than the plain one.
    EXPECT_GT(CrossingRate(Decode(SoundPath("doublejump")).pcm, 0.15, 0.21), CrossingRate(Decode(SoundPath("jump")).pcm, 0.12, 0.17));
}

TEST_F(AudioGen, UnknownAssetsAndUnwritableFoldersAreReportedNotHidden) {
    {
        // The inner block ends this capture before the next one is made, so each check has its
        // own.
        engine::LogCapture log;
        EXPECT_TRUE(audiogen::RenderAsset("Audio/Sounds/nothing.ogg").empty());
        EXPECT_TRUE(log.Contains("nothing.ogg"));
    }
    ozla_test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file exists before
    // GenerateAll runs. A regular file cannot hold folders, whatever the user's permissions, so
    // writing below it must fail.
    std::ofstream(dir.File("file")) << "x";  // a file where the asset folder should be
    engine::LogCapture log;
    EXPECT_FALSE(audiogen::GenerateAll(dir.File("file"), 1));
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
