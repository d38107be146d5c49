#version 300 es
// Dissolve: the side of the line at _DissolveMaskOffset chosen by _DissolveMaskInvert disappears.
// +1 removes what lies below the offset along the axis (a sweep towards +axis eats the sprite from its
// low end), -1 removes what lies above. Inside a band _DissolveNoiseStrength wide, centred on the offset,
// value noise decides texel by texel, so the edge is ragged and the band slides in from outside.
precision highp float;
#pragma keywords LIGHTMAP_SMALL
in vec2 v_UV;
in vec4 v_Color;
in vec2 v_Local;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _DissolveMaskOffset;
uniform float _DissolveMaskInvert;
uniform float _DissolveNoiseStrength;
uniform float _DissolveAxis;      // 0 sweeps along local x, 1 along local y
uniform float _DissolveNoiseScale;  // noise cells per band width; 0 means the default of 3
uniform vec4 _DissolveEdgeColor;  // tint of the ragged edge (white: none)
uniform float _ApplyLight;        // 1 takes the scene light map, as 2DLighting/Blend does
uniform sampler2D Lightmap_RT;
uniform float _LightmapSet;       // 1 while a scene's light pass has left its map
uniform float _BlendMode;         // 1 multiplies, 0 adds (lifts the darker parts towards the light)
uniform float _Ambient;           // floor of the light the sprite's own colours take
uniform vec2 u_TargetSize;
out vec4 o_Color;

float Hash(vec2 _p) {
    _p = fract(_p * vec2(123.34, 456.21));
    _p += dot(_p, _p + 45.32);
    return fract(_p.x * _p.y);
}

float ValueNoise(vec2 _p) {
    vec2 i = floor(_p);
    vec2 f = fract(_p);
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(i), b = Hash(i + vec2(1.0, 0.0)), c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color * _Color;
    float side = _DissolveMaskInvert < 0.0 ? -1.0 : 1.0;
    float along = _DissolveAxis > 0.5 ? v_Local.y : v_Local.x;
    float d = (along - _DissolveMaskOffset) * side;  // > 0 on the kept side
    float band = max(_DissolveNoiseStrength, 0.0);
    if (band < 1e-5) {
        if (d < 0.0) discard;
    } else {
        float t = d / band + 0.5;  // 0 at the dissolved edge of the band, 1 at its kept edge
        float scale = _DissolveNoiseScale > 0.0 ? _DissolveNoiseScale : 3.0;
        float n = clamp(ValueNoise(v_Local / band * scale), 0.0, 0.999);
        if (t <= n) discard;
        // A thin rim just inside the cut takes the edge tint.
        float rim = 1.0 - smoothstep(0.0, 0.08, t - n);
        c.rgb = mix(c.rgb, c.rgb * _DissolveEdgeColor.rgb, rim);
    }
    if (_ApplyLight > 0.5 && _LightmapSet > 0.5) {
        // One texel per pixel when the map is the target's size; a smaller map (smooth light, LIGHTMAP_SMALL)
        // is read filtered.
        #ifdef LIGHTMAP_SMALL
        vec3 l = texture(Lightmap_RT, gl_FragCoord.xy / max(u_TargetSize, vec2(1.0))).rgb;
        #else
        vec2 mapSize = vec2(textureSize(Lightmap_RT, 0));
        vec3 l = texelFetch(Lightmap_RT, ivec2(gl_FragCoord.xy * mapSize / max(u_TargetSize, vec2(1.0))), 0).rgb;
        #endif
        // The floor raises the map to [ambient, 1]; the additive lift takes only the light above the floor.
        float floorLight = clamp(_Ambient, 0.0, 1.0);
        vec3 own = c.rgb * mix(vec3(floorLight), vec3(1.0), l);
        c.rgb = _BlendMode > 0.5 ? own : own + (1.0 - floorLight) * l * (1.0 - c.rgb) * 0.5;
    }
    o_Color = c;
}
