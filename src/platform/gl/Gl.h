// The one GL header of the renderer: OpenGL ES 3.0, which is also what WebGL2 offers, and the
// one way its passes lay out vertex buffers.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <initializer_list>

// A float attribute of an interleaved vertex: its component count and byte offset.
struct GlAttrib {
    GLint size;
    size_t offset;
};

// Makes a vertex array over a new vertex buffer and index buffer, its float attributes at
// locations 0, 1, 2, ... in the order given. The array stays bound for further set-up.
inline void GlMakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo, GLsizei stride,
                              std::initializer_list<GlAttrib> attribs) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    GLuint location = 0;
    for (const GlAttrib& a : attribs) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(a.offset));
        ++location;
    }
}
