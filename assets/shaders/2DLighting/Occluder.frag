#version 300 es
// A texel blocks light where the caster is more opaque than _Alpha.
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform float _Alpha;
out vec4 o_Color;
void main() {
    float a = texture(_MainTex, v_UV).a * v_Color.a;
    if (a <= _Alpha) discard;
    o_Color = vec4(1.0);
}
