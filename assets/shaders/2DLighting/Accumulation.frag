#version 300 es
// Adds one light's area, tinted, into the light map (drawn with additive blending).
precision mediump float;
in vec2 v_UV;
uniform sampler2D LightArea_RT;
uniform vec4 LightColor;
uniform vec4 _AreaTile;  // this light's tile of the light-area atlas (u, v, width, height)
out vec4 o_Color;
void main() {
    vec3 c = texture(LightArea_RT, _AreaTile.xy + v_UV * _AreaTile.zw).rgb * LightColor.rgb * LightColor.a;
    o_Color = vec4(c, 1.0);
}
