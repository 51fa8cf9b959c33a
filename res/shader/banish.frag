// banish: a faded, washed-out grey of the texture.
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
  vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(vec3(g * 0.5 + 0.25), c.a * 0.6);
}
