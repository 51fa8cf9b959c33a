// hurt: the red overlay quad, placed by the node's u_transform.
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_transform;
varying vec2 v_pos;
void main() {
  gl_Position = CC_PMatrix * u_transform * a_position;
  v_pos = a_position.xy;
}
