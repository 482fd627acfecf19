#pragma once
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace hw {

// A linked GLSL program. Sources carry no #version line: it is chosen for the running context
// (GLSL 3.30 core on desktop, GLSL ES 3.00 on phones), so the same text serves both.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure logs the compiler's message and returns false.
    bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    bool valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform);

    void Set(const char* u, int v) { glUniform1i(Location(u), v); }
    void Set(const char* u, float v) { glUniform1f(Location(u), v); }
    void Set(const char* u, const glm::vec2& v) { glUniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, const glm::vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, const glm::vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(Location(u), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }

    /// The first lines of every shader for the current context.
    static std::string Header();

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace hw
