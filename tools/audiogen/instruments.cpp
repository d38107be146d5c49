/*
 * Turns an instrument and a note into stereo samples, and holds each instrument's default stem,
 * level and effect sends. The same enum drives both: its number indexes the table, and a switch
 * picks a synthesis voice with fixed settings. Several instruments share a voice and differ only
 * in those settings. Each note gets its own random generator, so nothing carries over from one
 * note to the next.
 */
#include "instruments.hpp"

#include <algorithm>
#include <array>

#include "voices.hpp"

namespace audiogen {

// Tom is the last name, so 19 stands for twenty rows. Swapping two earlier names would leave Tom
// at 19, so the row order has to be kept in step with the enum by hand.
static_assert(static_cast<int>(Instrument::Tom) == 19, "one table row per instrument, in order");

const InstrumentInfo& Info(Instrument _inst) {
    // Built once and never changed, so callers may keep the reference. The mixer multiplies a send
    // by the gain: Bell reaches the room at 0.26 * 0.45 = 0.117 before velocity.
    static const std::array<InstrumentInfo, 20> table{{
        {Stem::Bed, 0.16f, 0.45f, 0.f},    // SoftPad
        {Stem::Bed, 0.17f, 0.40f, 0.f},    // WarmPad
        {Stem::Bed, 0.22f, 0.45f, 0.f},    // Strings
        {Stem::Bed, 0.15f, 0.30f, 0.10f},  // EPiano
        {Stem::Front, 0.26f, 0.45f, 0.30f},// Bell
        {Stem::Front, 0.22f, 0.40f, 0.25f},// Glock
        {Stem::Front, 0.38f, 0.30f, 0.15f},// Marimba
        {Stem::Bed, 0.50f, 0.30f, 0.15f},  // Pluck
        {Stem::Bed, 0.45f, 0.40f, 0.20f},  // Harp
        {Stem::Front, 0.40f, 0.40f, 0.25f},// Flute
        {Stem::Front, 0.30f, 0.35f, 0.10f},// Brass
        {Stem::Bed, 0.30f, 0.05f, 0.f},    // Bass
        {Stem::Bed, 0.35f, 0.08f, 0.f},    // SubBass
        {Stem::Front, 0.45f, 0.06f, 0.f},  // Kick
        {Stem::Front, 0.44f, 0.22f, 0.f},  // Snare
        {Stem::Front, 0.56f, 0.25f, 0.f},  // Brush
        {Stem::Front, 0.40f, 0.15f, 0.f},  // Hat
        {Stem::Front, 0.55f, 0.20f, 0.f},  // Shaker
        {Stem::Front, 0.50f, 0.25f, 0.10f},// Rim
        {Stem::Front, 0.40f, 0.25f, 0.f},  // Tom
    }};
    return table[static_cast<std::size_t>(_inst)];
}

// The seed alone decides the random part, so the same arguments make the same random draws. The
// drums take no hold time, and of them only Tom uses the pitch.
Stereo RenderNote(Instrument _inst, double _hz, double _hold, float _vel, std::uint64_t _seed) {
    Rng rng(_seed);
    // Accents and random variation may push a velocity out of range; the voices get 0..1.
    const float v = std::clamp(_vel, 0.f, 1.f);
    switch (_inst) {
        case Instrument::SoftPad:
            // Settings left out of these lists keep the defaults of their struct, as vibrato does
            // for both pads.
            return AdditivePad(_hz, _hold, v, {.partials = 8, .rolloff = 1.5f, .detuneCents = 7.f, .attack = 0.6, .release = 1.4, .cutoffHz = 2600}, rng);
        case Instrument::WarmPad:
            return AdditivePad(_hz, _hold, v, {.partials = 6, .rolloff = 2.0f, .detuneCents = 5.f, .attack = 0.8, .release = 1.6, .cutoffHz = 1500}, rng);
        case Instrument::Strings:
            return AdditivePad(_hz, _hold, v, {.partials = 12, .rolloff = 1.1f, .detuneCents = 9.f, .attack = 0.35, .release = 0.9, .cutoffHz = 4200, .vibrato = 0.0025f}, rng);
        case Instrument::EPiano: return FmTone(_hz, _hold, v, {.ratio = 1.0, .index = 1.6f, .indexDecay = 0.35, .ampDecay = 1.4, .release = 0.35, .tine = 0.25f}, rng);
        case Instrument::Bell: return FmTone(_hz, _hold, v, {.ratio = 3.5, .index = 1.5f, .indexDecay = 0.5, .ampDecay = 1.8, .release = 1.2, .tine = 0.f}, rng);
        case Instrument::Glock: return Mallet(_hz, _hold, v, {{1.0, 2.76, 5.40, 8.93}, {1.0f, 0.35f, 0.15f, 0.06f}, {1.3, 0.35, 0.12, 0.05}}, rng);
        case Instrument::Marimba: return Mallet(_hz, _hold, v, {{1.0, 3.93, 10.0, 2.0}, {1.0f, 0.25f, 0.06f, 0.10f}, {0.55, 0.09, 0.025, 0.2}}, rng);
        case Instrument::Pluck: return PluckString(_hz, _hold, v, 0.45f, 0.996f, rng);
        case Instrument::Harp: return PluckString(_hz, _hold, v, 0.30f, 0.9985f, rng);
        case Instrument::Flute: return BreathyLead(_hz, _hold, v, rng);
        case Instrument::Brass: return BrassLead(_hz, _hold, v, rng);
        case Instrument::Bass: return RoundBass(_hz, _hold, v, 0.30f, rng);
        case Instrument::SubBass: return RoundBass(_hz, _hold, v, 0.08f, rng);
        case Instrument::Kick: return DrumKick(v, rng);
        // Snare and Brush are one voice, told apart by the flag.
        case Instrument::Snare: return DrumSnare(v, false, rng);
        case Instrument::Brush: return DrumSnare(v, true, rng);
        case Instrument::Hat: return DrumHat(v, rng);
        case Instrument::Shaker: return DrumShaker(v, rng);
        case Instrument::Rim: return DrumRim(v, rng);
        case Instrument::Tom: return DrumTom(_hz, v, rng);
    }
    // Each instrument returns above, so only a number outside the enum gets here, and it yields an
    // empty sound. Without a default case, compilers can warn when a new instrument has no branch.
    return {};
}

}  // namespace audiogen
