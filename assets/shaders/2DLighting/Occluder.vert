#version 300 es
// Shadow casters as the light sees them: world -> light view -> the light's square.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Local;
uniform mat4 LIGHT_MVP;
uniform mat4 LIGHT_PROJ;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;  // the caster's own colour (what other engines pass as _SpriteColor)
    gl_Position = LIGHT_PROJ * LIGHT_MVP * vec4(a_Position.xy, 0.0, 1.0);
    gl_Position.z = 0.0;
}
