// Screen effect "Oldscool": the look of an early home computer - big pixels, few colours,
// ordered dithering and dark scan lines.
// Inputs as every screen effect: sampler2D scene, vec2 texel, float time, gl_TexCoord[0].xy.
#version 120

uniform sampler2D scene;
uniform vec2 texel;
uniform float time;

const float PIXEL = 3.0;  // screen pixels per coarse pixel
const float LEVELS = 5.0; // brightness steps per channel

// 4 x 4 Bayer threshold, 0..1.
float bayer(vec2 cell) {
    vec2 p = mod(cell, 4.0);
    int i = int(p.x) + int(p.y) * 4;
    float m[16];
    m[0] = 0.0;  m[1] = 8.0;  m[2] = 2.0;  m[3] = 10.0;
    m[4] = 12.0; m[5] = 4.0;  m[6] = 14.0; m[7] = 6.0;
    m[8] = 3.0;  m[9] = 11.0; m[10] = 1.0; m[11] = 9.0;
    m[12] = 15.0; m[13] = 7.0; m[14] = 13.0; m[15] = 5.0;
    float v = 0.0;
    for (int k = 0; k < 16; k++) {
        if (k == i) v = m[k];
    }
    return (v + 0.5) / 16.0;
}

void main() {
    vec2 size = PIXEL * texel;
    vec2 cell = floor(gl_TexCoord[0].xy / size);
    vec3 colour = texture2D(scene, (cell + 0.5) * size).rgb;
    float threshold = bayer(cell) - 0.5;
    colour = floor(colour * (LEVELS - 1.0) + 0.5 + threshold) / (LEVELS - 1.0);
    float line = mod(floor(gl_TexCoord[0].y / texel.y), 2.0);
    colour *= mix(1.0, 0.82, line);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
