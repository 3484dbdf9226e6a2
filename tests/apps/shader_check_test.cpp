/*
 * Checks the bounds that a fragment shader must keep to before it is published. Each source is
 * written to one file in the test's folder and handed to `CheckFragmentShader`, which adds what it
 * finds to a list. One test takes stages past a bound and expects a single problem, in most cases
 * with its line; the other keeps within all of them at once and expects none.
 */
#include "content/shader_check.h"

#include <gmock/gmock.h>

#include "engine/base/format.h"
#include "engine/base/text.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using namespace Quarn::Content;
using ::testing::HasSubstr;

/// A fragment stage whose `main` has `body`, on lines 6 and after.
std::string Stage(const std::string& declarations, const std::string& body) {
  return "#version 300 es\nprecision mediump float;\nin highp vec2 v_uv;\nout vec4 color;\n" +
         declarations + "\nvoid main() {\n" + body + "\n}\n";
}

// `between` goes only between the parts: "x" three times with "+" gives `x+x+x`, with no sign left
// over at the end.
std::string Repeated(const std::string& each, int times, const std::string& between = "") {
  std::vector<std::string> parts(times, each);
  return Join(parts, between);
}

class ShaderCheckTest : public Testing::EngineTest {
 protected:
  // Problems carry the second name, not the path that is read. Each call overwrites the file of
  // the one before.
  Problems Check(const std::string& source) const {
    WriteFile(folder / "stage.glsl", source);
    Problems problems;
    CheckFragmentShader(folder / "stage.glsl", "Fx/stage.glsl", problems);
    return problems;
  }
};

struct Refused {
  const char* name;
  std::string source;
  // Part of the one problem expected, so compiler text may follow it.
  std::string problem;
};

TEST_F(ShaderCheckTest, AStagePastTheLeastDeviceOrThePlayersCompilerIsRefusedWithItsLine) {
  std::string textures;
  std::string reads;
  // Counts from 0 to 16 inclusive, which is 17 textures, one more than the bound.
  for (int unit = 0; unit <= 16; ++unit) {
    textures += Format("uniform sampler2D t{0};\n", unit);
    reads += Format("color += texture(t{0}, v_uv);\n", unit);
  }
  const std::vector<Refused> cases = {
      // Mesa's compiler recursed to its end on this one, and ended the player.
      {"ASumOfTwentyThousandTerms",
       Stage("", "color = vec4(" + Repeated("v_uv.x", 20'000, "+") + ");"),
       "Fx/stage.glsl: line 7: a statement runs past 4000 words here"},
      {"AnExpressionTooDeepForThePlayersCompiler",
       Stage("", "float x = v_uv.x;\ncolor = vec4(" + Repeated("x", 1'200, "+") + ");"),
       "Fx/stage.glsl: line 8: its expressions and statements nest more than 1000 deep"},
      {"ManyStatements",
       Stage("",
             "float x = v_uv.x;\n" + Repeated("x = x * 1.01 + 0.5;\n", 3'000) + "color = vec4(x);"),
       "Fx/stage.glsl: line 2229: its expressions and statements pass 20000 parts here"},
      {"AHugeUniformArray",
       Stage("uniform float u[100000000];", "color = vec4(u[int(gl_FragCoord.x)]);"),
       "Fx/stage.glsl: line 7: it declares an array of more than 256 elements"},
      {"AHugeLocalArray",
       Stage("", "float a[16777216];\na[int(gl_FragCoord.x)] = 1.0;\ncolor = vec4(a[3]);"),
       "Fx/stage.glsl: line 8: it declares an array of more than 256 elements"},
      {"MoreUniformVectorsThanEveryDeviceHas",
       Stage("uniform vec4 tints[200];\nuniform mat4 bones[7];",
             "int i = int(gl_FragCoord.x);\ncolor = tints[i] * bones[i][0];"),
       "Fx/stage.glsl: line 9: with bones its uniforms take 228 vectors, and a device of OpenGL ES "
       "3.0 need offer only 224"},
      {"MoreTexturesThanEveryDeviceHas", Stage(textures, "color = vec4(0.0);\n" + reads),
       "Fx/stage.glsl: line 41: with t16 it reads 17 textures, and a device of OpenGL ES 3.0 need "
       "offer only 16"},
      {"AnInputThatTheVertexStageDoesNotWrite",
       Stage("in vec4 v_normal;", "color = v_normal * v_uv.x;"),
       "Fx/stage.glsl: line 7: it reads \"v_normal\", which the engine's vertex stage does not "
       "write"},
      {"AnInputOfAnotherType", Stage("in vec2 v_color;", "color = vec4(v_color, v_uv);"),
       "Fx/stage.glsl: does not link with the engine's vertex stage: Linking vertex and fragment "
       "stages: Types must match:"},
      {"MoreDrawBuffersThanEveryDeviceHas",
       "#version 300 es\nprecision mediump float;\nlayout(location = 4) out vec4 color;\n"
       "void main() { color = vec4(1.0); }\n",
       "Fx/stage.glsl: does not compile: line 3: 'location' : too large for fragment output"},
  };
  for (const Refused& refused : cases) {
    const Problems problems = Check(refused.source);
    // A stage gives one problem, not one for each bound or use, and `front` below needs the list
    // not to be empty.
    ASSERT_EQ(problems.size(), 1) << refused.name << ::testing::PrintToString(problems);
    EXPECT_THAT(problems.front(), HasSubstr(refused.problem)) << refused.name;
  }
}

TEST_F(ShaderCheckTest, AStageWithinTheBoundsPasses) {
  // Close below each bound: the deep sum, the many uniforms, the textures and the engine's inputs.
  // The sample's shaders are checked with the rest of its content.
  std::string textures;
  std::string reads;
  for (int unit = 0; unit < 16; ++unit) {
    textures += Format("uniform sampler2D t{0};\n", unit);
    reads += Format("color += texture(t{0}, v_uv) * v_color;\n", unit);
  }
  // The uniforms take 200 + 6 × 4 = 224 vectors and there are 16 textures, both exactly what is
  // allowed, while 900 terms nest less than 1000 deep. Everything is in one stage, so the bounds
  // are also shown not to add up against each other.
  EXPECT_EQ(Check(Stage(textures + "in vec4 v_color;\nuniform vec4 tints[200];\nuniform mat4 "
                                   "bones[6];",
                        "int i = int(gl_FragCoord.x);\ncolor = tints[i] * bones[i][0] * (" +
                            Repeated("v_uv.x", 900, "+") + ");\n" + reads)),
            Problems{});
}

}  // namespace
