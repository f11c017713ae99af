/* open comment
void main() { gl_FragColor = texture2D(scene, gl_TexCoord[0].xy); }