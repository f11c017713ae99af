// Screen effect "Extreme Blur": a wide, soft blur of the whole frame.
//
// Every screen effect of the game is a fragment program run once per screen pixel over the
// finished frame, with these inputs:
//   uniform sampler2D scene;   the rendered frame
//   uniform vec2 texel;        1 / frame size in pixels
//   uniform float time;        seconds since the level started
//   gl_TexCoord[0].xy          this pixel's position in the frame, 0..1
#version 120

uniform sampler2D scene;
uniform vec2 texel;
uniform float time;

// 13 taps on two rings plus the centre, weighted like a Gaussian of about 6 pixels.
void main() {
    vec2 uv = gl_TexCoord[0].xy;
    vec3 sum = texture2D(scene, uv).rgb * 0.16;
    float weight = 0.16;
    for (int i = 0; i < 6; i++) {
        float a = float(i) * 1.0471976;
        vec2 dir = vec2(cos(a), sin(a)) * texel;
        vec3 near = texture2D(scene, uv + dir * 4.0).rgb;
        vec3 far = texture2D(scene, uv + dir * 9.0).rgb;
        sum += near * 0.09 + far * 0.05;
        weight += 0.14;
    }
    gl_FragColor = vec4(sum / weight, 1.0);
}
