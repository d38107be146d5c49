#version 300 es
// Quads from the batcher: sprites in world space, passes over their whole target.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Local;
uniform mat4 u_ViewProj;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position.xy, 0.0, 1.0);
    gl_Position.z = 0.0;
}
