#version 300 es
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;  // unset colours read white
out vec4 o_Color;
// The sprite's shape filled with one colour: the tint's colour, the texel's coverage.
void main() {
    vec4 tint = v_Color * _Color;
    o_Color = vec4(tint.rgb, texture(_MainTex, v_UV).a * tint.a);
}
