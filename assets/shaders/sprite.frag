#version 300 es
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;  // unset colours read white
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color * _Color;
}
