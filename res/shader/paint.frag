// paint: the texture's shape filled with u_color (alpha scales the texture's alpha).
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_color;
void main() {
  vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
  gl_FragColor = vec4(u_color.rgb * c.a * u_color.a, c.a * u_color.a);
}
