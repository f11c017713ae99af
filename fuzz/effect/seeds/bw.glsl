// Screen effect "Black and White": the frame in grey tones with a touch of contrast.
// Inputs as every screen effect: sampler2D scene, vec2 texel, float time, gl_TexCoord[0].xy.
#version 120

uniform sampler2D scene;
uniform vec2 texel;
uniform float time;

void main() {
    vec3 colour = texture2D(scene, gl_TexCoord[0].xy).rgb;
    // Rec. 709 weights: green carries most of what the eye reads as brightness.
    float grey = dot(colour, vec3(0.2126, 0.7152, 0.0722));
    grey = clamp((grey - 0.5) * 1.15 + 0.5, 0.0, 1.0);
    gl_FragColor = vec4(vec3(grey), 1.0);
}
