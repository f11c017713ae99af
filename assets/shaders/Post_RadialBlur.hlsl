// Screen effect "Radialblur": streaks that run out from the centre of the screen, stronger
// towards the edges, as if rushing forward.
// Inputs as every screen effect: sampler2D scene, vec2 texel, float time, gl_TexCoord[0].xy.
#version 120

uniform sampler2D scene;
uniform vec2 texel;
uniform float time;

const int SAMPLES = 10;
const float STRENGTH = 0.12; // share of the distance to the centre that a streak covers

void main() {
    vec2 uv = gl_TexCoord[0].xy;
    vec2 toCentre = vec2(0.5) - uv;
    float reach = STRENGTH * length(toCentre) * 2.0;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < SAMPLES; i++) {
        float t = float(i) / float(SAMPLES - 1);
        sum += texture2D(scene, uv + toCentre * reach * t).rgb;
    }
    gl_FragColor = vec4(sum / float(SAMPLES), 1.0);
}
