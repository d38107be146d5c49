#version 300 es
// A lit sprite: its colour through the light map at its screen position. _BlendMode 1 multiplies;
// 0 (additive) also lifts the sprite's darker parts towards the light. _Ambient raises the map's floor for
// the sprite's own colours (0 keeps the shadow colour), so a dark scene leaves it readable. Without a light
// map: unlit. dissolve.frag lights the same way.
precision mediump float;
#pragma keywords LIGHTMAP_SMALL
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D Lightmap_RT;
uniform float _BlendMode;
uniform float _LightmapSet;
uniform float _Ambient;
uniform vec2 u_TargetSize;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color * _Color;
    if (_LightmapSet > 0.5) {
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
