// The floor of a WebGL page here: a GLFW WebGL2 context and one triangle, nothing else. The web
// bench loads it beside the game and gives the game's start-up figures as ratios of its own.
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <emscripten.h>

namespace {
GLFWwindow* window = nullptr;
GLuint program = 0;
GLuint vao = 0;
bool marked = false;

const char* kVertex = R"(#version 300 es
const vec2 corner[3] = vec2[3](vec2(-0.6, -0.5), vec2(0.6, -0.5), vec2(0.0, 0.6));
void main() { gl_Position = vec4(corner[gl_VertexID], 0.0, 1.0); }
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = vec4(0.42, 0.83, 0.85, 1.0); }
)";

GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

void Frame() {
    glClearColor(0.11f, 0.14f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The same moment the game marks: its first frame handed to the browser.
    if (!marked) {
        marked = true;
        EM_ASM(performance.mark('gridglow-first-frame'));
    }
}
} // namespace

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    int width = EM_ASM_INT(return window.innerWidth * (window.devicePixelRatio || 1));
    int height = EM_ASM_INT(return window.innerHeight * (window.devicePixelRatio || 1));
    window = glfwCreateWindow(width, height, "triangle", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    glGenVertexArrays(1, &vao);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
