#version 300 es
// One row: for every direction of the light's cone, the distance (0 centre .. 1 edge) to the nearest caster.
// Column 0..1 sweeps the cone's opening (_SampleRange of a full turn) centred on the light's local down.
#pragma keywords QUALITY_CRAP QUALITY_LOW QUALITY_NORMAL QUALITY_HIGH QUALITY_HIGHER QUALITY_BEST
precision highp float;
in vec2 v_UV;
uniform sampler2D _OccTex;
uniform vec4 _Resolution;
uniform float _SampleRange;
uniform vec4 _OccTile;  // this light's tile of the occluder atlas (u, v, width, height)
out vec4 o_Color;
#if defined(QUALITY_BEST) || defined(QUALITY_HIGHER)
const int kSteps = 512;
#elif defined(QUALITY_HIGH) || defined(QUALITY_NORMAL)
const int kSteps = 256;
#elif defined(QUALITY_CRAP)
const int kSteps = 64;
#else
const int kSteps = 128;
#endif
const float kPi = 3.14159265;
void main() {
    float range = clamp(_SampleRange, 0.0, 1.0);
    float theta = -0.5 * kPi + (v_UV.x * 2.0 - 1.0) * kPi * range;
    vec2 dir = vec2(cos(theta), sin(theta));
    float dist = 1.0;
    for (int i = 0; i < kSteps; ++i) {
        float r = (float(i) + 0.5) / float(kSteps);
        if (texture(_OccTex, _OccTile.xy + (vec2(0.5) + dir * r * 0.5) * _OccTile.zw).a > 0.5) {
            dist = r;
            break;
        }
    }
    o_Color = vec4(dist, dist, dist, 1.0);
}
