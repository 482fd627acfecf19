/*
 * Builds a linked GLSL program from two source texts and answers uniform lookups from a cache.
 * Build compiles both stages, links them and only then replaces the program held so far, so a
 * failed rebuild leaves the earlier one usable. A GL context must be current for building, for
 * lookups and when an object holding a program is destroyed.
 */
#include "engine/render/gl_program.h"

#include <vector>

#include "engine/log.h"

namespace hw {

namespace {
// Returns 0 on failure, which GL never uses as a shader name; otherwise the caller must delete the
// shader.
GLuint Compile(GLenum type, const std::string& name, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const std::string full = GlProgram::Header() + source;
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so the log reads as an empty string when the driver reports
        // length 0.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        LogError("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Header() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so both
    // are declared here.
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

bool GlProgram::Build(const std::string& name, const std::string& vertexSource,
                      const std::string& fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, name, vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, name, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs the shaders; GL frees them once the program they are
    // attached to goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        LogError("Shader " + name + " does not link: " + log.data());
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // Locations belong to one linked program, so the old ones mean nothing for the new.
    locations_.clear();
    return true;
}

// A missing uniform is cached as -1 too; glUniform calls ignore that location, so setting it does
// nothing.
GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace hw
