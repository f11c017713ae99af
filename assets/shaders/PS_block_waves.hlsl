// Screen effect "block waves": the frame cut into square blocks that bob on a travelling
// wave, each block showing a shifted piece of the picture.
// Inputs as every screen effect: sampler2D scene, vec2 texel, float time, gl_TexCoord[0].xy.
#version 120

uniform sampler2D scene;
uniform vec2 texel;
uniform float time;

const float BLOCK = 24.0;     // block size in screen pixels
const float AMPLITUDE = 5.0;  // largest shift in screen pixels

void main() {
    vec2 uv = gl_TexCoord[0].xy;
    vec2 size = BLOCK * texel;
    vec2 block = floor(uv / size);
    float phase = block.x * 0.7 + block.y * 0.45 - time * 3.0;
    vec2 shift = vec2(sin(phase), cos(phase * 0.8)) * AMPLITUDE * texel;
    vec3 colour = texture2D(scene, clamp(uv + shift, texel, vec2(1.0) - texel)).rgb;
    // Darken the seams a little so the blocks read as blocks.
    vec2 inBlock = fract(uv / size);
    float seam = step(0.06, inBlock.x) * step(0.06, inBlock.y);
    gl_FragColor = vec4(colour * mix(0.75, 1.0, seam), 1.0);
}
