// Screen effect "Sharp": crisper edges by unsharp masking - the frame plus the difference
// between it and its blurred neighbourhood.
// Inputs as every screen effect: sampler2D scene, vec2 texel, float time, gl_TexCoord[0].xy.
#version 120

uniform sampler2D scene;
uniform vec2 texel;
uniform float time;

const float AMOUNT = 0.8;

void main() {
    vec2 uv = gl_TexCoord[0].xy;
    vec3 centre = texture2D(scene, uv).rgb;
    vec3 around = texture2D(scene, uv + vec2(texel.x, 0.0)).rgb +
                  texture2D(scene, uv - vec2(texel.x, 0.0)).rgb +
                  texture2D(scene, uv + vec2(0.0, texel.y)).rgb +
                  texture2D(scene, uv - vec2(0.0, texel.y)).rgb;
    vec3 sharp = centre + (centre - around * 0.25) * AMOUNT;
    gl_FragColor = vec4(clamp(sharp, 0.0, 1.0), 1.0);
}
