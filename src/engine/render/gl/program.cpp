/*
 * Compiles a shader's fragment stage with the common vertex stage, and lists the uniforms that the
 * linked program really uses. Numbers and samplers go to separate lists, and a sampler's place in
 * its list is its texture unit. For each batch `Use` looks every uniform up by its id, first in
 * the batch's overrides and then in the material.
 */
#include "engine/render/gl/program.h"

#include <GLES3/gl3.h>

#include <array>
#include <string>

#include "engine/base/console.h"
#include "engine/base/scope_guard.h"

namespace Engine::Gl {
namespace {

// Vertices arrive in world space, already in their order, so depth is dropped.
constexpr const char* kVertexSource = R"(#version 300 es
uniform mat4 u_viewProjection;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_uv1;
layout(location = 4) in vec4 a_uv2;
layout(location = 5) in vec4 a_uv3;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_uv1;
out vec4 v_uv2;
out vec4 v_uv3;
void main() {
  v_world = a_position;
  v_uv = a_uv;
  v_color = a_color;
  v_uv1 = a_uv1;
  v_uv2 = a_uv2;
  v_uv3 = a_uv3;
  gl_Position = vec4((u_viewProjection * vec4(a_position, 1.0)).xy, 0.0, 1.0);
}
)";

using Text = std::array<char, 2048>;

// Null when neither the overrides nor the material has the property.
const PropertyBlock::Value* ValueOf(PropertyId id, const DrawState& state) {
  const PropertyBlock::Value* overridden = state.properties ? state.properties->Find(id) : nullptr;
  return overridden ? overridden : state.material->FindProperty(id);
}

const Texture* TextureOf(PropertyId id, const DrawState& state) {
  static const PropertyId kMainTexture = "_MainTex";
  // The texture of the draw itself goes before both the overrides and the material, but only for
  // this one property.
  if (id == kMainTexture && state.texture) return state.texture;
  return PropertyBlock::As<std::shared_ptr<Texture>>(ValueOf(id, state)).get();
}

void BindSampler(GLenum type, const Texture* texture, TextureCache& textures) {
  const bool wantsArray = type == GL_SAMPLER_2D_ARRAY;
  // A texture of the wrong kind is treated like a missing one. A plain sampler then reads white,
  // which leaves a colour multiplied by it unchanged; an array sampler is left with no texture.
  if (texture && texture->IsArray() == wantsArray) {
    textures.For(*texture).Bind();
  } else if (wantsArray) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  } else {
    textures.For(*Texture::White()).Bind();
  }
}

}  // namespace

Program::Program(const Shader& shader) : name_(glCreateProgram()) {
  // The error is caught here so that construction completes and the destructor still deletes the
  // program. `usable_` is set last, so a failure in any step leaves it false.
  try {
    AttachStage(GL_VERTEX_SHADER, kVertexSource);
    AttachStage(GL_FRAGMENT_SHADER, shader.FragmentSource().c_str());
    Link();
    ListUniforms();
    usable_ = true;
  } catch (const Error& error) {
    Console::Exception(Error(ErrorKind::Content, "the shader \"" + shader.name +
                                                     "\" does not compile: " + error.Message()));
  }
}

Program::~Program() { glDeleteProgram(name_); }

const char* Program::VertexSource() { return kVertexSource; }

void Program::Use(const DrawState& state, const Mat4& viewProjection,
                  TextureCache& textures) const {
  // Has to come first, as the glUniform calls write to the current program.
  glUseProgram(name_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0].x);
  // A program keeps its uniforms between draws, so all are set each time, or a batch would inherit
  // values from another material.
  for (const Uniform& uniform : numbers_) SetNumbers(uniform, ValueOf(uniform.id, state));
  for (int unit = 0; const Uniform& sampler : samplers_) {
    // The unit is chosen before the texture is bound, because binding acts on the active unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    BindSampler(sampler.type, TextureOf(sampler.id, state), textures);
    glUniform1i(sampler.location, unit++);
  }
}

// Types without a branch are passed over. Among them is the matrix `u_viewProjection`, which is
// listed with the numbers but set by `Use`.
void Program::SetNumbers(const Uniform& uniform, const PropertyBlock::Value* value) {
  const auto vector = PropertyBlock::As<Vec4>(value);
  if (uniform.type == GL_FLOAT) {
    glUniform1f(uniform.location, PropertyBlock::As<float>(value));
  } else if (uniform.type == GL_FLOAT_VEC2) {
    glUniform2fv(uniform.location, 1, &vector.x);
  } else if (uniform.type == GL_FLOAT_VEC3) {
    glUniform3fv(uniform.location, 1, &vector.x);
  } else if (uniform.type == GL_FLOAT_VEC4 && uniform.count == 1) {
    glUniform4fv(uniform.location, 1, &vector.x);
  } else if (uniform.type == GL_FLOAT_VEC4) {
    auto vectors = PropertyBlock::As<std::vector<Vec4>>(value);
    // OpenGL reads as many vectors as it is told to. For an array of 8, a value of 3 vectors would
    // be read past its end, and one of 10 loses its last two.
    vectors.resize(uniform.count);
    glUniform4fv(uniform.location, uniform.count, &vectors.front().x);
  }
}

void Program::AttachStage(GLenum kind, const char* source) const {
  const GLuint stage = glCreateShader(kind);
  // Once attached, the stage is only flagged here and lives until the program is deleted; when
  // compiling fails, it is deleted at once.
  const ScopeGuard goesWithTheProgram([stage] { glDeleteShader(stage); });
  glShaderSource(stage, 1, &source, nullptr);
  glCompileShader(stage);
  GLint compiled = GL_FALSE;
  glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_FALSE) {
    // Zeroed, so the text is terminated even if the driver writes nothing.
    Text log{};
    glGetShaderInfoLog(stage, log.size(), nullptr, log.data());
    throw Error(ErrorKind::Content, log.data());
  }
  glAttachShader(name_, stage);
}

void Program::Link() const {
  glLinkProgram(name_);
  GLint linked = GL_FALSE;
  glGetProgramiv(name_, GL_LINK_STATUS, &linked);
  if (linked == GL_FALSE) {
    Text log{};
    glGetProgramInfoLog(name_, log.size(), nullptr, log.data());
    throw Error(ErrorKind::Content, log.data());
  }
}

void Program::ListUniforms() {
  viewProjection_ = glGetUniformLocation(name_, "u_viewProjection");
  GLint total = 0;
  glGetProgramiv(name_, GL_ACTIVE_UNIFORMS, &total);
  for (GLint i = 0; i < total; ++i) {
    Text text{};
    GLint count = 0;
    GLenum type = 0;
    glGetActiveUniform(name_, i, text.size(), nullptr, &count, &type, text.data());
    const std::string_view name = text.data();  // an array's ends in "[0]"
    const bool isSampler = type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_ARRAY;
    (isSampler ? samplers_ : numbers_)
        .push_back({PropertyId(name.substr(0, name.find('['))),
                    glGetUniformLocation(name_, text.data()), type, count});
  }
}

}  // namespace Engine::Gl
