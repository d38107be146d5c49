/*
 * Draws the heroine's animation frames from code: a small skeleton is posed by joint angles,
 * painted with capsules, discs and distance shapes, and handed to the sheet. DrawHeroine describes
 * each clip as a function from phase to Pose; AddFrames samples it and passes each Pose to
 * DrawPose, which returns a finished canvas. Joints are worked out in y-up coordinates and turned
 * into canvas pixels by Painter::P, so code that draws straight on the canvas must convert its
 * points first. Paint order is depth order: the L limbs are the far ones and go first, the R limbs
 * last.
 */
#include "heroine.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace artgen {

namespace {

constexpr int kSize = 128;  // one frame; 100 px per unit, so she is about 1.2 units tall
constexpr float kPi = 3.14159265f;

// A pose in the frame's y-up pixel space, feet at y ≈ 8.
struct Pose {
    float bob = 0;         // body lift
    float lean = 0;        // radians, forwards positive
    // The knee is measured from the thigh and bends the shin backwards: hip 0.75 with knee 0.6
    // leaves the shin at 0.15.
    float hipL = 0, kneeL = 0, hipR = 0, kneeR = 0;          // leg angles from straight down, forwards positive
    // The elbow is added to the shoulder angle instead, so a positive one bends the forearm
    // forwards.
    float shoulderL = 0, elbowL = 0, shoulderR = 0, elbowR = 0;  // arm angles from straight down, forwards positive
    float crouch = 0;      // 0 standing, 1 deep crouch
    float scarf = 0.5f;    // how far the scarf streams back (0..1)
    bool blink = false;
    float spin = 0;        // whole-body rotation (double jump)
};

const Rgba kSkin = Hex("#f2c9a0"), kHair = Hex("#5b3a29"), kTunic = Hex("#2f8f8a"), kTunicDark = Hex("#226b67");
const Rgba kLegs = Hex("#3b3552"), kBoots = Hex("#6b4a33"), kScarf = Hex("#f08a3c"), kScarfDark = Hex("#c96a26"), kEye = Hex("#2a2233");
const Rgba kOutline = Hex("#1f1a26", 0.55f);

glm::vec2 Rot(glm::vec2 _v, float _a) { return {_v.x * std::cos(_a) - _v.y * std::sin(_a), _v.x * std::sin(_a) + _v.y * std::cos(_a)}; }

// Applies the spin and the y flip for one frame, so callers can think in unrotated y-up
// coordinates. It refers to the caller's canvas and must not outlive it.
struct Painter {
    Canvas& c;
    glm::vec2 pivot;  // spin centre
    float spin;
    // Spins first, then flips, since canvas rows grow downwards: without spin, y 8 at the feet
    // lands on row 120.
    glm::vec2 P(glm::vec2 _p) const {
        const glm::vec2 r = pivot + Rot(_p - pivot, spin);
        return {r.x, kSize - r.y};
    }
    // The outline is the same capsule 1.2 px fatter, painted first so that its rim shows around
    // the colour.
    void Limb(glm::vec2 _a, glm::vec2 _b, float _r, Rgba _col) const {
        c.Capsule(P(_a), P(_b), _r + 1.2f, kOutline);
        c.Capsule(P(_a), P(_b), _r, _col);
    }
    void Disc(glm::vec2 _p, float _r, Rgba _col, bool _outline = true) const {
        if (_outline) c.Circle(P(_p), _r + 1.2f, kOutline);
        c.Circle(P(_p), _r, _col);
    }
};

// Down-pointing limb: angle from straight down, positive towards the facing side (+x).
glm::vec2 Down(float _angle, float _len) { return {std::sin(_angle) * _len, -std::cos(_angle) * _len}; }

Canvas DrawPose(const Pose& _p) {
    Canvas c(kSize, kSize);
    const float crouch = _p.crouch;
    // A crouch shortens the bones: at 1 each leg bone shrinks from 17 to 11.05 px.
    const float legLen = 17.f * (1.f - 0.35f * crouch);
    // Hip height ignores the leg angles: 41.3 standing, 29.7 in a full crouch. Bent legs therefore
    // draw the feet up, and bob lifts the feet along with the body.
    const glm::vec2 hip(60.f, 8.f + 2 * legLen * 0.98f + _p.bob);
    Painter pt{c, hip + glm::vec2(0, 18), _p.spin};
    // Rot turns anticlockwise in y-up space, so the minus makes a positive lean tip towards +x.
    // Torso and head follow this axis; the legs hang from the hip unleaned.
    const glm::vec2 up = Rot({0, 1}, -_p.lean);
    const glm::vec2 chest = hip + up * (26.f * (1.f - 0.25f * crouch));
    const glm::vec2 neck = chest + up * 4.f;
    const glm::vec2 head = neck + up * 16.f + glm::vec2(2, 0);

    // Far limbs first (darker), then body, then near limbs.
    auto leg = [&](float _hip, float _knee, Rgba _col, Rgba _boot) {
        const glm::vec2 knee = hip + Down(_hip, legLen);
        const glm::vec2 foot = knee + Down(_hip - _knee, legLen);
        pt.Limb(hip, knee, 5.f, _col);
        pt.Limb(knee, foot, 4.5f, _col);
        pt.Limb(foot, foot + glm::vec2(7, 0), 3.8f, _boot);
    };
    auto arm = [&](float _sh, float _el, Rgba _col) {
        const glm::vec2 shoulder = chest + glm::vec2(0, -2);
        const glm::vec2 elbow = shoulder + Down(_sh, 11.f);
        const glm::vec2 hand = elbow + Down(_sh + _el, 10.f);
        pt.Limb(shoulder, elbow, 3.6f, _col);
        pt.Limb(elbow, hand, 3.2f, _col);
        pt.Disc(hand, 3.4f, kSkin, false);
    };
    leg(_p.hipL, _p.kneeL, Shade(kLegs, 0.75f), Shade(kBoots, 0.75f));
    arm(_p.shoulderL, _p.elbowL, Shade(kTunic, 0.7f));

    // Scarf tail streaming behind.
    const glm::vec2 tail0 = neck + glm::vec2(-3, 0);
    // At scarf 0 this piece ends 10 px back and 1 px up; at 1 it ends 20 px back and 5 px down.
    const glm::vec2 tail1 = tail0 + glm::vec2(-10.f - 10.f * _p.scarf, -2.f + 6.f * (0.5f - _p.scarf));
    pt.Limb(tail0, tail1, 3.5f, kScarfDark);
    pt.Limb(tail1, tail1 + glm::vec2(-7.f * _p.scarf, -4.f), 2.8f, kScarf);

    // Tunic: a trapezoid body.
    {
        const glm::vec2 side = Rot({1, 0}, -_p.lean);
        // The corners go round the outline in order, as the edge loop below needs, and are
        // converted here because Shape works in canvas pixels.
        std::vector<glm::vec2> body = {pt.P(hip - side * 11.f - up * 3.f), pt.P(hip + side * 11.f - up * 3.f), pt.P(chest + side * 7.f),
                                       pt.P(chest - side * 7.f)};
        std::vector<glm::vec2> outline = body;
        c.Polygon(outline, kOutline);
        c.Shape(glm::vec2(0), glm::vec2(kSize),
                [&](glm::vec2 _q) {
                    float d = 1e9f;
                    bool in = false;
                    // Signed distance to the trapezoid: the nearest edge gives the size, and each
                    // edge that a ray towards +x crosses flips the inside flag.
                    for (std::size_t i = 0, j = body.size() - 1; i < body.size(); j = i++) {
                        const glm::vec2 a = body[j], b = body[i], e = b - a, w = _q - a;
                        const float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
                        d = std::min(d, glm::length(w - e * h));
                        // The first test holds only when the edge's ends lie on different sides of
                        // this row, so the division never sees b.y equal to a.y.
                        if (((a.y > _q.y) != (b.y > _q.y)) && (_q.x < (b.x - a.x) * (_q.y - a.y) / (b.y - a.y) + a.x)) in = !in;
                    }
                    // Adding 1.2 shrinks the fill within the silhouette painted above, which
                    // leaves that much outline showing.
                    return (in ? -d : d) + 1.2f;
                },
                [&](glm::vec2 _q) { return Mix(kTunic, kTunicDark, (_q.y - (kSize - chest.y)) / 30.f); });
    }
    // Scarf wrap and head.
    pt.Disc(neck + glm::vec2(1, 0), 6.f, kScarf);
    pt.Disc(head, 14.f, kSkin);
    // Hair: a bob cap with a fringe, and a small feather clip.
    pt.c.Shape(glm::vec2(0), glm::vec2(kSize),
               [&](glm::vec2 _q) {
                   const glm::vec2 h = pt.P(head);
                   const float cap = glm::length(_q - (h + glm::vec2(-2, -3))) - 14.5f;
                   const float cut = _q.y - (h.y - 1.f);  // keep above the eye line (image rows grow downwards)
                   const float face = -(glm::length(_q - (h + glm::vec2(9, 3))) - 9.f);  // open the face on the facing side
                   // Hair needs all three terms negative. Ten pixels above the head's centre they
                   // are -7.2, -9 and -6.8, so hair; at 9 right and 3 up the face term is +3, so
                   // skin stays.
                   return std::max(std::max(cap, cut), face);
               },
               kHair);
    pt.Limb(head + glm::vec2(-9, 9), head + glm::vec2(-16, 17), 2.2f, Hex("#e8e3d6"));
    // Eye and cheek.
    if (_p.blink) pt.Limb(head + glm::vec2(6, 1), head + glm::vec2(10, 1), 1.1f, kEye);
    else pt.Disc(head + glm::vec2(8, 1), 2.4f, kEye, false);
    pt.Disc(head + glm::vec2(6, -5), 2.6f, Hex("#f09a8a", 0.6f), false);

    // Coming after the head, a raised near arm passes in front of the face.
    leg(_p.hipR, _p.kneeR, kLegs, kBoots);
    arm(_p.shoulderR, _p.elbowR, kTunic);
    return c;
}

// Samples at i / _count, so t never reaches 1: four frames get 0, 0.25, 0.5 and 0.75, and a loop
// doesn't show its first pose twice. The anchor is about pixel 60, 7.7 of the frame, matching the
// hip's x and the ground line in DrawPose; change them together.
void AddFrames(Sheet& _s, const std::string& _name, int _count, const std::function<Pose(float)>& _pose) {
    for (int i = 0; i < _count; ++i) _s.Add(_name + "_" + std::to_string(i), DrawPose(_pose(static_cast<float>(i) / _count)), {0.47f, 0.06f});
}

}  // namespace

void DrawHeroine(Sheet& _s) {
    AddFrames(_s, "idle", 4, [](float t) {
        Pose p;
        p.bob = std::sin(t * 2 * kPi) * 0.8f;
        p.shoulderL = -0.15f, p.shoulderR = 0.15f, p.elbowL = p.elbowR = 0.3f;
        p.hipL = -0.08f, p.hipR = 0.08f;
        p.scarf = 0.2f;
        // True for the last of the four frames only, at t 0.75.
        p.blink = t > 0.7f;
        return p;
    });
    auto runPose = [](float t, float stride) {
        Pose p;
        const float a = t * 2 * kPi;
        p.lean = 0.18f * stride;
        // The absolute value gives two rises a cycle, one for each step.
        p.bob = std::abs(std::sin(a)) * 2.5f * stride;
        p.hipR = std::sin(a) * 0.75f * stride, p.hipL = -p.hipR;
        // At full stride the knee bends most, 1.1, as its leg swings forwards past the vertical,
        // and is nearly straight, 0.1, on the way back. The other leg is half a cycle behind.
        p.kneeR = (0.6f + 0.5f * std::cos(a)) * stride, p.kneeL = (0.6f - 0.5f * std::cos(a)) * stride;
        p.shoulderR = -std::sin(a) * 0.8f * stride, p.shoulderL = -p.shoulderR;
        p.elbowL = p.elbowR = 0.9f;
        p.scarf = 0.6f + 0.3f * stride;
        return p;
    };
    AddFrames(_s, "run", 8, [&](float t) { return runPose(t, 1.f); });
    AddFrames(_s, "walk", 8, [&](float t) { return runPose(t, 0.55f); });
    AddFrames(_s, "jump", 2, [](float t) {
        Pose p;
        p.lean = 0.1f, p.hipL = 0.9f, p.kneeL = 1.6f, p.hipR = 0.3f, p.kneeR = 0.9f + 0.2f * t;
        p.shoulderL = 2.4f, p.shoulderR = 2.7f, p.elbowL = p.elbowR = -0.3f;
        p.scarf = 0.2f;
        return p;
    });
    AddFrames(_s, "fall", 2, [](float t) {
        Pose p;
        p.hipL = -0.2f, p.kneeL = 0.3f, p.hipR = 0.35f, p.kneeR = 0.5f;
        p.shoulderL = 1.6f + 0.2f * t, p.shoulderR = 1.9f - 0.2f * t, p.elbowL = p.elbowR = 0.4f;
        p.scarf = 0.05f;
        return p;
    });
    AddFrames(_s, "doublejump", 4, [](float t) {
        Pose p;
        p.crouch = 0.5f, p.hipL = 1.4f, p.kneeL = 2.0f, p.hipR = 1.2f, p.kneeR = 1.9f;
        p.shoulderL = 1.0f, p.shoulderR = 1.3f, p.elbowL = p.elbowR = 1.2f;
        // Quarter turns of one fixed tuck: 0, -90, -180 and -270 degrees, negative being
        // clockwise, so she tumbles towards +x.
        p.spin = -t * 2 * kPi;
        return p;
    });
    AddFrames(_s, "wallslide", 2, [](float t) {
        Pose p;
        p.lean = -0.15f, p.hipL = 0.5f, p.kneeL = 1.2f, p.hipR = 0.9f, p.kneeR = 1.0f;
        p.shoulderR = 2.6f, p.elbowR = -0.2f, p.shoulderL = 1.2f, p.elbowL = 0.6f;
        p.scarf = 0.1f + 0.1f * t;
        return p;
    });
    AddFrames(_s, "climb", 4, [](float t) {
        Pose p;
        const float a = t * 2 * kPi;
        // The sine runs 0, 1, 0, -1, so frames 0 and 2 match and the sides take turns between
        // them.
        p.hipR = 0.8f + 0.5f * std::sin(a), p.kneeR = 1.3f, p.hipL = 0.8f - 0.5f * std::sin(a), p.kneeL = 1.3f;
        p.shoulderR = 2.8f + 0.35f * std::sin(a), p.shoulderL = 2.8f - 0.35f * std::sin(a), p.elbowL = p.elbowR = -0.4f;
        p.lean = 0.05f;
        p.scarf = 0.1f;
        return p;
    });
    AddFrames(_s, "slide", 2, [](float t) {
        Pose p;
        p.crouch = 1.f, p.lean = -0.35f;
        // 1.45 is just short of a right angle, so the near leg lies almost flat ahead while the
        // far one stays folded.
        p.hipR = 1.45f, p.kneeR = 0.1f, p.hipL = 0.6f, p.kneeL = 1.8f;
        p.shoulderL = -0.6f, p.shoulderR = 1.2f + 0.1f * t, p.elbowL = p.elbowR = 0.5f;
        p.scarf = 1.f;
        return p;
    });
}

}  // namespace artgen
