#version 300 es
// A lit sprite: its colour through the light map at its screen position. _BlendMode 1 multiplies;
// 0 (additive) also lifts the sprite's darker parts towards the light. Without a light map: unlit.
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D Lightmap_RT;
uniform float _BlendMode;
uniform float _LightmapSet;
uniform vec2 u_TargetSize;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color * _Color;
    if (_LightmapSet > 0.5) {
        vec3 l = texture(Lightmap_RT, gl_FragCoord.xy / max(u_TargetSize, vec2(1.0))).rgb;
        c.rgb = _BlendMode > 0.5 ? c.rgb * l : c.rgb * l + l * (1.0 - c.rgb) * 0.5;
    }
    o_Color = c;
}
