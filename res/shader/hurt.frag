// hurt: u_color strongest at the quad's edges, fading out u_distance units inwards.
varying vec2 v_pos;
uniform vec4 u_color;
uniform float u_distance;
uniform vec2 u_size;
void main() {
  float edge = min(min(v_pos.x, u_size.x - v_pos.x), min(v_pos.y, u_size.y - v_pos.y));
  float k = 1.0 - clamp(edge / max(u_distance, 1.0), 0.0, 1.0);
  gl_FragColor = vec4(u_color.rgb, u_color.a * k);
}
