#version 300 es
// The lit area of one light in its square: inside the cone, nearer than the caster in that direction,
// fading towards the edge; _Blurring softens the shadow borders, more so far from the light.
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;  // the lookup rows, one per light
uniform float _LookupRow;   // this light's row (v of its centre)
uniform float _Intensity;
uniform float _Blurring;
uniform float _SampleRange;
uniform vec4 _Resolution;
out vec4 o_Color;
const float kPi = 3.14159265;

float LitAt(float _x, float _r, bool _wrap) {
    float x = _wrap ? fract(_x) : _x;
    if (x < 0.0 || x > 1.0) return 0.0;
    float d = texture(_MainTex, vec2(x, _LookupRow)).r;
    return _r < d + 0.02 ? 1.0 : 0.0;
}

void main() {
    vec2 p = v_UV * 2.0 - 1.0;
    float r = length(p);
    float range = clamp(_SampleRange, 0.0, 1.0);
    if (r >= 1.0 || range <= 0.0) {
        o_Color = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    float phi = atan(p.y, p.x) + 0.5 * kPi;        // 0 straight down
    phi = mod(phi + kPi, 2.0 * kPi) - kPi;          // -pi .. pi
    if (abs(phi) > kPi * range) {
        o_Color = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    float x = phi / (kPi * range) * 0.5 + 0.5;
    bool wrap = range >= 1.0;
    float texel = 1.0 / max(_Resolution.x, 1.0);
    float spread = max(_Blurring, 0.0) * r * texel * 2.0;
    float lit = LitAt(x, r, wrap) * 0.4 + (LitAt(x - spread, r, wrap) + LitAt(x + spread, r, wrap)) * 0.2 +
                (LitAt(x - 2.0 * spread, r, wrap) + LitAt(x + 2.0 * spread, r, wrap)) * 0.1;
    float falloff = (1.0 - r * r) * (1.0 - r * r);
    float v = lit * falloff * max(_Intensity, 0.0);
    o_Color = vec4(v, v, v, 1.0);
}
