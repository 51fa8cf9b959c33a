// glow: a halo of u_color around the opaque parts, u_strength strong, sampled one texel
// (u_size) apart in eight directions.
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float u_strength;
uniform vec2 u_size;
uniform vec4 u_color;
void main() {
  vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
  float a = 0.0;
  for (int i = 0; i < 8; i++) {
    float t = float(i) * 0.785398;
    a += texture2D(CC_Texture0, v_texCoord + vec2(cos(t), sin(t)) * u_size * u_strength).a;
  }
  a = min(a / 8.0 * u_strength, 1.0);
  gl_FragColor = c + u_color * a * (1.0 - c.a);
}
