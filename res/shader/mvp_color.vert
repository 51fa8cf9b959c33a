// mvp_color: custom quads and lines, placed by the node's u_transform.
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_transform;
varying vec2 v_texCoord;
void main() {
  gl_Position = CC_PMatrix * u_transform * a_position;
  v_texCoord = a_texCoord;
}
