// Screen effect "Water effect": the frame seen through moving water - gentle ripples that
// bend the picture, a blue-green tint and light caustics.
// Inputs as every screen effect: sampler2D scene, vec2 texel, float time, gl_TexCoord[0].xy.
#version 120

uniform sampler2D scene;
uniform vec2 texel;
uniform float time;

void main() {
    vec2 uv = gl_TexCoord[0].xy;
    // Two crossing wave trains of different speed so the pattern never visibly repeats.
    vec2 ripple = vec2(sin(uv.y * 38.0 + time * 2.1) + sin((uv.x + uv.y) * 23.0 - time * 1.3),
                       cos(uv.x * 31.0 - time * 1.7) + sin((uv.x - uv.y) * 19.0 + time * 0.9));
    vec2 bent = clamp(uv + ripple * 0.0035, texel, vec2(1.0) - texel);
    vec3 colour = texture2D(scene, bent).rgb;
    float caustic = pow(max(0.0, sin(ripple.x * 2.0 + ripple.y * 3.0)), 8.0) * 0.12;
    colour = mix(colour, colour * vec3(0.70, 0.92, 1.0), 0.45) + vec3(caustic);
    gl_FragColor = vec4(colour, 1.0);
}
