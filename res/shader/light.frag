// light: the texture brightened by u_multiple (1.25 for a pressed button).
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float u_multiple;
void main() {
  vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
  float m = u_multiple > 0.0 ? u_multiple : 1.25;
  gl_FragColor = vec4(min(c.rgb * m, vec3(c.a)), c.a);
}
