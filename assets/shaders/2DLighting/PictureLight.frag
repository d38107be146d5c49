#version 300 es
// A kept backdrop picture, drawn at the light map's floor, brought up to the map over one light's square:
// each pixel of the picture times the map's light over the floor it was drawn at (the blend shader's multiply,
// done once for every layer of the picture).
precision highp float;
#pragma keywords LIGHTMAP_SMALL
uniform sampler2D _CameraPicture;
uniform sampler2D Lightmap_RT;
uniform vec4 _PictureFloor;  // rgb: the floor the picture's sprites were drawn at; a: their ambient
uniform vec2 u_TargetSize;
out vec4 o_Color;
void main() {
    vec4 picture = texelFetch(_CameraPicture, ivec2(gl_FragCoord.xy), 0);
    #ifdef LIGHTMAP_SMALL
    vec3 l = texture(Lightmap_RT, gl_FragCoord.xy / max(u_TargetSize, vec2(1.0))).rgb;
    #else
    vec2 mapSize = vec2(textureSize(Lightmap_RT, 0));
    vec3 l = texelFetch(Lightmap_RT, ivec2(gl_FragCoord.xy * mapSize / max(u_TargetSize, vec2(1.0))), 0).rgb;
    #endif
    vec3 light = mix(vec3(clamp(_PictureFloor.a, 0.0, 1.0)), vec3(1.0), l);
    o_Color = vec4(picture.rgb * light / max(_PictureFloor.rgb, vec3(0.1)), picture.a);
}
