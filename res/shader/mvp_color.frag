// mvp_color: a flat colour (u_color, opaque white when unset).
uniform vec4 u_color;
void main() {
  gl_FragColor = u_color.a > 0.0 ? u_color : vec4(1.0);
}
