// OpenGL drawing of a SceneFrame. Only features shared by OpenGL 3.3 core and
// OpenGL ES 3.0 are used (vertex arrays, sampler objects, GLSL 330 / 300 es
// with the same body), so the renderer ports to phones unchanged.
//
// Meshes are drawn with clockwise front faces: the engine's axes are
// left-handed (+x right, +y up, +z forward), so a triangle whose
// cross(b - a, c - a) faces the viewer appears clockwise on screen.
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// LinkProgram puts the #version line in front, so the text must not hold one. The attribute
// locations have to agree with those Upload sets. The world position is passed on because fog and
// point lights measure distances in world space.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// uSunDirection points from the surface towards the sun. The 4 of the light arrays and the loop
// has to agree with kMaxPointLights, the cap SetPointLights applies. A lamp of range 10 seen from
// 5 away has fall 0.5, squared to 0.25. Fog is mixed in last, over lit and unlit surfaces alike:
// with a range of 50 to 100, a point 75 away keeps half its own colour.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uTextureScale;
uniform int uTextured;
uniform int uUnlit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
#ifdef POINT_LIGHTS
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
#endif
out vec4 fragColor;
void main() {
    // Plain colours skip the texture fetch: most surfaces have none.
    vec4 base = uTextured != 0 ? uColor * texture(uTexture, vUv * uTextureScale) : uColor;
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient + uSunColor * max(dot(n, uSunDirection), 0.0);
#ifdef POINT_LIGHTS
        // Point lights fade to nothing at their range; the facing term is
        // softened so a lamp's pool on the ground has no hard terminator.
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPosition[i] - vWorld;
            float d = length(toLight);
            float fall = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
            float facing = clamp(dot(n, toLight / max(d, 0.0001)) * 0.8 + 0.2, 0.0, 1.0);
            light += uPointColor[i] * (fall * fall * facing);
        }
#endif
        color *= light;
    }
    if (uFog != 0) {
        float d = length(vWorld - uCameraPosition);
        float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// A triangle covering the whole view at the far plane, drawn after the opaque
// surfaces so only the pixels they left uncovered are shaded; the sky colour
// follows the elevation of the view ray through each pixel.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the colour change fastest near the horizon: a ray with dir.y = 0.25 is
// already halfway to uTop. Rays below the horizon are clamped to 0 and show uHorizon.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float t = sqrt(clamp(dir.y, 0.0, 1.0));
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Ground shadows: a round blob (aShape.z < 0; aLocal.xy across the disc,
// -1..1) or a soft rectangle (aLocal.xy in metres from its middle, aShape its
// half extents and the width of its fading edge).
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aLocal;
layout(location = 2) in vec3 aShape;
uniform mat4 uViewProjection;
out vec3 vLocal;
out vec3 vShape;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The rectangle's fade is centred on its edge. With a half extent of 2 and a soft edge of 0.5 it
// starts at 1.5, is at half strength at 2 and ends at 2.5, where the quad built by DrawShadows
// ends. A disc is at full strength up to a quarter of its radius and gone at 1, so the corners of
// its quad stay clear. The result is black with the shade in alpha, so it darkens through ordinary
// blending.
const char* const kShadowFragment = R"(
in vec3 vLocal;
in vec3 vShape;
out vec4 fragColor;
void main() {
    float shade;
    if (vShape.z < 0.0) {
        shade = 1.0 - smoothstep(0.25, 1.0, length(vLocal.xy));
    } else {
        vec2 outside = max(abs(vLocal.xy) - (vShape.xy - vShape.z), 0.0);
        shade = 1.0 - smoothstep(0.0, 2.0 * vShape.z, length(outside));
    }
    fragColor = vec4(0.0, 0.0, 0.0, vLocal.z * shade);
}
)";

// Textured, coloured triangles: billboards in world space and the overlay in
// window pixels, through one matrix.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The vertex colour multiplies the texture, so an id without a texture, for which TextureName
// gives the white pixel, draws as a plain coloured shape.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Logs a shader's or program's info log when its compile or link status is
// false; getStatus/getLog are the shader or the program query pair.
template <typename GetStatus, typename GetLog>
void LogIfFailed(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, const char* what) {
    // Starting from 0 means that a query which writes nothing counts as a failure and is logged.
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return;
    // A longer log is cut to fit: GL counts the closing zero within the size it is given, so the
    // array stays a valid C string.
    std::array<char, 2048> log{};
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::Error(std::string(what) + log.data());
}

// The shader is returned even when it did not compile. The failure is only logged, and linking
// with it then fails and is logged too.
GLuint CompileShader(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    LogIfFailed(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "Shader compile failed: ");
    return shader;
}

GLuint LinkProgram(const char* vertex, const char* fragment, const char* defines = "") {
    // GLSL wants #version ahead of everything else, so the order is version, defines, body. GLSL
    // ES has no default float precision in fragment shaders, hence the extra line there.
    const std::string prefix =
        std::string(epoxy_is_desktop_gl() ? "#version 330 core\n"
                                          : "#version 300 es\nprecision highp float;\n") +
        defines;
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, prefix + vertex);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, prefix + fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // so the caller has just one name to look after.
    glDeleteShader(vs);
    glDeleteShader(fs);
    LogIfFailed(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "Shader link failed: ");
    return program;
}

// The size is kept beside the GL name so that width() and height() can answer without asking GL.
struct Texture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
};

// One mesh on the GPU. Upload stamps lastUsedFrame at each use, and FreeIdleMeshes reads it to
// decide when the three GL objects go.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t lastUsedFrame = 0;
};

// Vertex of a billboard. The overlay goes through the same program with its own OverlayVertex
// layout, so both layouts have to match the locations in kSpriteVertex.
struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// The four corners of a shadow carry the same shape and opacity, so interpolation leaves those
// constant over the quad while x and y of local vary.
struct ShadowVertex {
    glm::vec3 position;
    glm::vec3 local;  // x, y across the shadow, z opacity
    glm::vec3 shape;  // half extents and soft edge of a rectangle; z < 0 for a disc
};

// Ground shadows lie exactly on the surfaces under them; the depth offset
// (a slope-scaled part for surfaces seen edge-on, a constant part for the
// rest) wins every pixel against them without lifting the shadow into the
// air, where it would float off sloped or distant ground.
constexpr GLfloat kShadowSlopeBias = -2.0f;
// Negative offsets move depth towards the viewer, which is what lets the shadow pass the depth
// test against the surface it lies on.
constexpr GLfloat kShadowConstantBias = -4.0f;

// GPU copies of meshes unused for this many frames are freed (meshes are
// never edited in place, so a live id never needs re-uploading).
constexpr std::uint64_t kMeshIdleFrames = 120;

// Records into the vertex array bound now and reads from the buffer bound to GL_ARRAY_BUFFER now,
// so both must be bound before the call. GL takes the byte offset in the form of a pointer.
void SetFloatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

// The GL objects, caches and scratch arrays behind the renderer. The constructor fills the
// programs, buffers and samplers, the textures and meshes come and go while running, and the
// destructor deletes what is left. The methods need the GL context to be current.
struct GlRenderer::State {
    // The mesh program comes in two builds: without point lights (day scenes
    // pay nothing for them) and with them.
    GLuint meshProgram = 0, meshPointProgram = 0, skyProgram = 0, shadowProgram = 0, spriteProgram = 0;
    // The sky triangle is computed from gl_VertexID and has no attributes, yet a core profile
    // context refuses to draw without a vertex array bound.
    GLuint emptyVao = 0;
    GLuint shadowVao = 0, shadowVbo = 0;
    GLuint billboardVao = 0, billboardVbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;
    // Bound to unit 0 by the draw methods and overriding the texture's own parameters: repeat for
    // meshes, clamp for billboards and the overlay.
    GLuint repeatSampler = 0, clampSampler = 0;
    // A single white pixel, used wherever an id has no texture; multiplying by it leaves the
    // colour as it is.
    GLuint white = 0;

    std::unordered_map<TextureId, Texture> textures;
    // The last id given out. It only grows, so an id kept after Release cannot come to mean
    // another picture, and 0 stays free to mean no texture.
    TextureId lastTexture = 0;
    // Keyed by the mesh's id, not its address, so a new mesh placed where a freed one stood does
    // not pick up the old buffers.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    // Advanced by Draw and by RenderPicture, so snapshots count towards the idle limit as well.
    std::uint64_t frameNumber = 0;

    // Refilled by each pass; they live here so that clearing them keeps their capacity and a
    // steady scene stops allocating.
    std::vector<ShadowVertex> shadowVertices;
    std::vector<SpriteVertex> billboardVertices;

    // Locations belong to a single program, so each build of the mesh program needs its own set.
    struct MeshUniforms {
        GLint model, viewProjection, normalMatrix, color, texture, textureScale, unlit, sunDirection,
            sunColor, ambient, fog, fogColor, fogRange, cameraPosition, textured, pointCount, pointPosition,
            pointColor, pointRange;
    } meshUniforms{}, meshPointUniforms{};
    // Chosen by DrawMeshes when it picks the program. SetPointLights writes through it and so must
    // run after that choice.
    MeshUniforms mu{};  // those of the program in use
    static MeshUniforms UniformsOf(GLuint program);
    // GL ignores a write to location -1, so a uniform missing from a program does no harm.
    GLint skyInverse = -1, skyTop = -1, skyHorizon = -1;
    GLint shadowViewProjection = -1;
    GLint spriteMatrix = -1, spriteTexture = -1;

    // Unknown, released and zero ids all resolve to the white pixel, so draw code needs no check
    // of its own.
    GLuint TextureName(TextureId id) const {
        auto it = textures.find(id);
        return it == textures.end() ? white : it->second.name;
    }
    // The reference stays good while other meshes are added, since unordered_map does not move its
    // elements; it ends when FreeIdleMeshes erases the entry.
    const GpuMesh& Upload(const Mesh& mesh);
    void DrawSky(const SceneFrame& frame);
    void DrawMeshes(const SceneFrame& frame, const std::vector<MeshDraw>& draws);
    void DrawShadows(const SceneFrame& frame);
    void SetPointLights(const SceneFrame& frame);
    void DrawBillboards(const SceneFrame& frame);
    void DrawOverlay(const OverlayList& overlay, int width, int height);
    void FreeIdleMeshes();
};

namespace {

// The state the opaque meshes are drawn with: depth tested, back faces culled
// (clockwise fronts), no blending.
void SetOpaquePassState() {
    // The depth mask is not set here: callers turn it on beforehand, as their depth clear needs it
    // as well.
    glEnable(GL_DEPTH_TEST);
    // Equality has to pass: the sky is drawn at exactly the far depth the buffer was cleared to,
    // and GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

// Serves both new textures and replaced ones, and leaves the texture bound on the active unit.
void UploadPixels(GLuint name, const Image& image) {
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are read back to back, without padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Specifies the storage anew, so a replacement picture may have another size under the same GL
    // name.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // Mesh surfaces seen at a distance sample the smaller levels; the overlay
    // and billboards read the full picture only.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Sampler objects decide filtering and wrapping; these defaults only
    // matter if one is unbound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// The wrap mode applies to both axes. Only the shrinking filter is a parameter, because GL has no
// mipmapped filters for enlarging.
GLuint MakeSampler(GLint wrap, GLint minFilter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

}  // namespace

// The mesh program's uniform locations (-1 for those a build leaves out).
GlRenderer::State::MeshUniforms GlRenderer::State::UniformsOf(GLuint mp) {
    // The values fill the struct by position, so this order must follow the field order of
    // MeshUniforms. A swap would still compile, as all of them are GLint, and would send values to
    // the wrong uniforms.
    return {glGetUniformLocation(mp, "uModel"),         glGetUniformLocation(mp, "uViewProjection"),
            glGetUniformLocation(mp, "uNormalMatrix"),  glGetUniformLocation(mp, "uColor"),
            glGetUniformLocation(mp, "uTexture"),       glGetUniformLocation(mp, "uTextureScale"),
            glGetUniformLocation(mp, "uUnlit"),         glGetUniformLocation(mp, "uSunDirection"),
            glGetUniformLocation(mp, "uSunColor"),      glGetUniformLocation(mp, "uAmbient"),
            glGetUniformLocation(mp, "uFog"),           glGetUniformLocation(mp, "uFogColor"),
            glGetUniformLocation(mp, "uFogRange"),      glGetUniformLocation(mp, "uCameraPosition"),
            glGetUniformLocation(mp, "uTextured"),      glGetUniformLocation(mp, "uPointCount"),
            glGetUniformLocation(mp, "uPointPosition"), glGetUniformLocation(mp, "uPointColor"),
            glGetUniformLocation(mp, "uPointRange")};
}

// Needs a current GL context. It builds the programs first, then looks up their uniforms, records
// the vertex layouts, and makes the samplers and the white pixel. Shader errors are logged but do
// not stop construction.
GlRenderer::GlRenderer() : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.meshProgram = LinkProgram(kMeshVertex, kMeshFragment);
    s.meshPointProgram = LinkProgram(kMeshVertex, kMeshFragment, "#define POINT_LIGHTS 1\n");
    s.skyProgram = LinkProgram(kSkyVertex, kSkyFragment);
    s.shadowProgram = LinkProgram(kShadowVertex, kShadowFragment);
    s.spriteProgram = LinkProgram(kSpriteVertex, kSpriteFragment);

    s.meshUniforms = State::UniformsOf(s.meshProgram);
    s.meshPointUniforms = State::UniformsOf(s.meshPointProgram);
    s.skyInverse = glGetUniformLocation(s.skyProgram, "uInverseViewProjection");
    s.skyTop = glGetUniformLocation(s.skyProgram, "uTop");
    s.skyHorizon = glGetUniformLocation(s.skyProgram, "uHorizon");
    s.shadowViewProjection = glGetUniformLocation(s.shadowProgram, "uViewProjection");
    s.spriteMatrix = glGetUniformLocation(s.spriteProgram, "uMatrix");
    s.spriteTexture = glGetUniformLocation(s.spriteProgram, "uTexture");

    glGenVertexArrays(1, &s.emptyVao);

    // The layout is recorded once in the vertex array; DrawShadows later only refills the buffer,
    // which keeps its name and so stays attached to these attributes.
    glGenVertexArrays(1, &s.shadowVao);
    glGenBuffers(1, &s.shadowVbo);
    glBindVertexArray(s.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.shadowVbo);
    SetFloatAttribute(0, 3, sizeof(ShadowVertex), offsetof(ShadowVertex, position));
    SetFloatAttribute(1, 3, sizeof(ShadowVertex), offsetof(ShadowVertex, local));
    SetFloatAttribute(2, 3, sizeof(ShadowVertex), offsetof(ShadowVertex, shape));

    glGenVertexArrays(1, &s.billboardVao);
    glGenBuffers(1, &s.billboardVbo);
    glBindVertexArray(s.billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.billboardVbo);
    SetFloatAttribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    SetFloatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    SetFloatAttribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));

    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayVbo);
    glGenBuffers(1, &s.overlayEbo);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // overlayVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayEbo);
    // Two floats feed a vec3 input here; GL fills the absent z with 0, which lies inside the depth
    // range of the overlay's matrix.
    SetFloatAttribute(0, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, position));
    SetFloatAttribute(1, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, uv));
    SetFloatAttribute(2, 4, sizeof(OverlayVertex), offsetof(OverlayVertex, color));
    // Unbound so that later index buffer bindings do not change the overlay's vertex array.
    glBindVertexArray(0);

    // Repeating lets a textureScale above 1 tile a picture over a surface, and the mipmapped
    // filter calms it at a distance.
    s.repeatSampler = MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR);
    // Clamping keeps the far side of a picture from bleeding in at its border, and plain linear
    // filtering stays on the full-size level.
    s.clampSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);

    glGenTextures(1, &s.white);
    Image white{1, 1, {255, 255, 255, 255}};
    UploadPixels(s.white, white);

    // Installed last, once all the objects these two interfaces rely on exist.
    TextureStore::Install(this);
    SnapshotRenderer::Install(this);
}

// The GL context must still be current here, since the names are deleted through it.
GlRenderer::~GlRenderer() {
    // Uninstalls only itself: if another renderer has been installed since, that one stays in
    // place.
    if (&TextureStore::Current() == this) TextureStore::Install(nullptr);
    if (SnapshotRenderer::Current() == this) SnapshotRenderer::Install(nullptr);
    State& s = *m_state;
    // Textures that nobody released are freed here, so their ids stop working along with the
    // renderer.
    for (auto& [id, texture] : s.textures) glDeleteTextures(1, &texture.name);
    for (auto& [id, mesh] : s.meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    glDeleteTextures(1, &s.white);
    glDeleteSamplers(1, &s.repeatSampler);
    glDeleteSamplers(1, &s.clampSampler);
    for (GLuint* vao : {&s.emptyVao, &s.shadowVao, &s.billboardVao, &s.overlayVao})
        glDeleteVertexArrays(1, vao);
    for (GLuint* buffer : {&s.shadowVbo, &s.billboardVbo, &s.overlayVbo, &s.overlayEbo})
        glDeleteBuffers(1, buffer);
    for (GLuint program : {s.meshProgram, s.meshPointProgram, s.skyProgram, s.shadowProgram, s.spriteProgram})
        glDeleteProgram(program);
}

// Returns 0 for an empty image, and 0 draws as the white pixel, so callers can use the result
// without checking it.
TextureId GlRenderer::Create(const Image& image) {
    if (image.empty()) return 0;
    Texture texture{0, image.width, image.height};
    glGenTextures(1, &texture.name);
    UploadPixels(texture.name, image);
    // Incremented before use, so the first id is 1.
    const TextureId id = ++m_state->lastTexture;
    m_state->textures[id] = texture;
    return id;
}

// The id and the GL name stay the same, so whoever holds the id sees the new picture from the next
// draw on. An unknown id or an empty image leaves everything as it was.
void GlRenderer::Update(TextureId id, const Image& image) {
    auto it = m_state->textures.find(id);
    if (it == m_state->textures.end() || image.empty()) return;
    UploadPixels(it->second.name, image);
    it->second.width = image.width;
    it->second.height = image.height;
}

// Releasing an unknown id, 0 or the same id twice does nothing. Draws that still use the id
// afterwards show the white pixel times their colour.
void GlRenderer::Release(TextureId id) {
    auto it = m_state->textures.find(id);
    if (it == m_state->textures.end()) return;
    glDeleteTextures(1, &it->second.name);
    m_state->textures.erase(it);
}

// 0 for an unknown or released id; callers that divide by the size have to expect that.
int GlRenderer::width(TextureId id) const {
    auto it = m_state->textures.find(id);
    return it == m_state->textures.end() ? 0 : it->second.width;
}

int GlRenderer::height(TextureId id) const {
    auto it = m_state->textures.find(id);
    return it == m_state->textures.end() ? 0 : it->second.height;
}

// Copies the pixels of the framebuffer bound for reading, at the current Screen size. GL hands
// over rows from the bottom up while Image has its top row first, so the rows are reversed on the
// way.
Image GlRenderer::ReadPixels() const {
    Image image;
    image.width = Screen::width();
    image.height = Screen::height();
    if (image.empty()) return {};
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * image.height);
    // Without padding a row is exactly width * 4 bytes, which the row arithmetic below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // In a picture 3 rows high, row 0 is copied from row 2, row 1 from itself and row 2 from row
    // 0.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + row * y, bottomUp.data() + row * (image.height - 1 - y), row);
    // Blending leaves arbitrary coverage in the framebuffer's alpha; the picture of a window is
    // opaque, so the fourth byte of each pixel is set to 255.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Call it after Draw and before the buffers are swapped, as the contents of a back buffer are
// undefined after a swap. The result is WritePng's.
bool GlRenderer::SaveScreenshot(const std::filesystem::path& path) const {
    return WritePng(ReadPixels(), path);
}

// Draws one frame in a fixed order: clear, opaque meshes, sky, shadows, transparent meshes,
// billboards, overlay. Each pass counts on the depth and blend state left by the one before, so
// moving a pass means checking the state around it.
void GlRenderer::Draw(const SceneFrame& frame, const DrawLists& lists) {
    State& s = *m_state;
    // Advanced before any drawing, so meshes used in this frame are stamped with its number.
    ++s.frameNumber;
    const int width = Screen::width(), height = Screen::height();

    // The bars and whatever no camera covers: black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask and the scissor box, so both are put in order before the
    // clears.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Only colour is cleared over the whole window; depth follows below, within the camera's
    // rectangle.
    glClear(GL_COLOR_BUFFER_BIT);

    if (frame.hasCamera) {
        // The camera's view rectangle only: its clear and every 3D draw are
        // scissored to it, so the window outside stays black.
        const PixelRect& v = frame.viewport;
        glViewport(v.x, v.y, v.width, v.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
        glClear(GL_DEPTH_BUFFER_BIT);
        SetOpaquePassState();
        // Opaque surfaces come first so that their depth spares the sky from shading hidden pixels
        // and hides shadows, glass and billboards behind them.
        s.DrawMeshes(frame, frame.opaque);
        s.DrawSky(frame);
        // DrawSky leaves culling and blending off; the passes below need both.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The separate alpha factors make alpha add up as coverage instead of being scaled by
        // itself.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // From here on surfaces are tested against the opaque depth but do not write their own, so
        // they never hide each other. What covers what follows from the order of the lists in the
        // frame.
        glDepthMask(GL_FALSE);
        s.DrawShadows(frame);
        s.DrawMeshes(frame, frame.transparent);
        // Billboard corners run anticlockwise on screen when cameraRight and cameraUp point right
        // and up, which culling would take for back faces.
        glDisable(GL_CULL_FACE);
        s.DrawBillboards(frame);
        // The mask goes back on because a later depth clear would otherwise have no effect.
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
    }

    // Overlay positions are pixels of the whole window, so the camera's smaller viewport must not
    // apply to them.
    glViewport(0, 0, width, height);
    s.DrawOverlay(lists.overlay, width, height);
    glBindVertexArray(0);
    // Runs once the draws are issued, when no reference returned by Upload is in use any more.
    s.FreeIdleMeshes();
}

namespace {

// The GL state a snapshot changes, read before and put back after, so the
// frame being drawn around it is unaffected.
class SavedGlState {
  public:
    // Reading GL state needs the context current, and must happen before the snapshot changes
    // anything. Draw and read framebuffers are kept apart because they can differ.
    SavedGlState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_readFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_renderbuffer);
        glGetIntegerv(GL_VIEWPORT, m_viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, m_scissor.data());
        glGetFloatv(GL_COLOR_CLEAR_VALUE, m_clearColor.data());
        glGetBooleanv(GL_DEPTH_WRITEMASK, &m_depthMask);
        glGetIntegerv(GL_FRONT_FACE, &m_frontFace);
        for (std::size_t i = 0; i < kCapabilities.size(); ++i) m_enabled[i] = glIsEnabled(kCapabilities[i]);
    }
    // Program, texture and sampler bindings are left as the snapshot had them; the draw methods
    // bind what they use themselves.
    ~SavedGlState() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_readFramebuffer));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(m_renderbuffer));
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        glScissor(m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]);
        glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
        glDepthMask(m_depthMask);
        glFrontFace(static_cast<GLenum>(m_frontFace));
        // m_enabled and kCapabilities run in step: entry i of one belongs to entry i of the other.
        for (std::size_t i = 0; i < kCapabilities.size(); ++i) {
            if (m_enabled[i])
                glEnable(kCapabilities[i]);
            else
                glDisable(kCapabilities[i]);
        }
        // The blend function is not read in the constructor. It is set to the mode Draw uses
        // around its passes, and the vertex array is simply unbound.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(0);
    }
    // A copy would restore the state a second time, at the wrong moment.
    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;

  private:
    // A snapshot that switches another capability has to add it here, or the change leaks into the
    // frame around it.
    static constexpr std::array<GLenum, 4> kCapabilities{GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE,
                                                         GL_BLEND};
    GLint m_drawFramebuffer = 0, m_readFramebuffer = 0, m_renderbuffer = 0, m_frontFace = GL_CCW;
    std::array<GLint, 4> m_viewport{}, m_scissor{};
    std::array<GLfloat, 4> m_clearColor{};
    GLboolean m_depthMask = GL_TRUE;
    std::array<GLboolean, 4> m_enabled{};
};

// A framebuffer with a colour and a depth renderbuffer (samples 0: plain).
struct OffscreenTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;

    // Leaves the new framebuffer bound for both drawing and reading. Callers build on that:
    // complete() tests the bound framebuffer, and drawing goes into the target constructed last.
    OffscreenTarget(int width, int height, GLsizei samples, bool withDepth) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        // A target that only receives resolved colour needs no depth, as nothing is depth tested
        // in it.
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    // Deleting a bound framebuffer makes GL fall back to framebuffer 0, so the binding that was
    // there before has to be restored after this has run.
    ~OffscreenTarget() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Tests the framebuffer bound now, so call it right after the constructor, before another
    // target is made.
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
};

// An upper bound; RenderPicture lowers it to what the context offers.
constexpr GLint kSnapshotSamples = 4;

}  // namespace

// Draws the meshes under root into an offscreen target and returns them as a picture, top row
// first with straight alpha. It builds its own SceneFrame and uses DrawMeshes like a normal frame,
// but without sky, shadows, billboards or overlay. An empty size or an incomplete framebuffer
// gives an empty image.
Image GlRenderer::RenderPicture(const GameObject& root, const SnapshotRequest& request) {
    const int width = request.width, height = request.height;
    if (width <= 0 || height <= 0) return {};
    State& s = *m_state;
    // Declared ahead of the offscreen targets so that it is destroyed after them: they delete
    // their framebuffers first, then the caller's bindings come back. The early returns below rely
    // on this too.
    const SavedGlState saved;

    SceneFrame frame;
    frame.viewport = {0, 0, width, height};
    frame.hasCamera = true;
    const SnapshotView& eye = request.view;
    frame.view = glm::lookAtLH(eye.eye, eye.target, eye.up);
    frame.projection =
        ProjectionMatrix(eye.fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                         eye.nearClipPlane, eye.farClipPlane);
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = eye.eye;
    // DrawMeshes needs both the environment's and the material's fog flag, so this turns fog off
    // whatever the materials say.
    frame.environment.fog = false;
    if (request.useSceneLight) {
        frame.environment.ambientLight = RenderSettings::current().ambientLight;
        if (Light* light = Light::sun()) {
            frame.hasSun = true;
            // The light shines along its forward; the shader wants the way back to it, hence the
            // minus.
            frame.sunDirection = -glm::normalize(light->transform().forward());
            frame.sunColor = light->color * light->intensity;
        }
    } else {
        frame.environment.ambientLight = request.ambientLight;
        // A zero direction stands for no directional light. Normalizing it would give
        // not-a-number, so the direction is set only when it has a length.
        frame.hasSun = glm::length(request.lightDirection) > 0.0f;
        if (frame.hasSun) frame.sunDirection = -glm::normalize(request.lightDirection);
        // May be set without a sun as well, since DrawMeshes sends black whenever hasSun is false.
        frame.sunColor = request.lightColor;
    }
    ForEachSnapshotMesh(root, [&frame](const MeshRenderer& renderer) {
        if (renderer.mesh->indices.empty()) return;
        const glm::mat4 model = renderer.transform().localToWorldMatrix();
        // Measured to the mesh's origin, not its nearest point, and shared by all of its
        // submeshes.
        const float distance = glm::distance(glm::vec3(model[3]), frame.cameraPosition);
        for (std::size_t i = 0; i < renderer.mesh->subMeshCount(); ++i) {
            const SubMesh range = renderer.mesh->subMesh(i);
            const Material& material = renderer.materialFor(i);
            // Fully transparent submeshes would change no pixel, so they are left out along with
            // empty ones.
            if (range.indexCount == 0 || material.color.a <= 0.0f) continue;
            (material.transparent() ? frame.transparent : frame.opaque)
                .push_back({renderer.mesh.get(), range, material, model, distance});
        }
    });
    // Farthest first, because transparent surfaces blend over what is already there and write no
    // depth. The sort is stable, so submeshes of one mesh, which have equal distances, keep their
    // order.
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    // Smooth edges from a multisampled target resolved into a plain one; a
    // context without multisampling draws into the plain one directly.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A context that allows 8 samples gives 4 here, one that allows 2 gives 2, and one that allows
    // none gives 0.
    const GLsizei samples = std::min(kSnapshotSamples, maxSamples);
    // Gets a depth buffer only when it is drawn into directly, that is without multisampling.
    const OffscreenTarget resolved(width, height, 0, samples == 0);
    if (!resolved.complete()) {
        Log::Error("Snapshot framebuffer incomplete");
        return {};
    }
    std::unique_ptr<OffscreenTarget> multisampled;
    if (samples > 0) {
        // Constructing it binds it, so the draws below go here; without it, the plain target is
        // still the bound one.
        multisampled = std::make_unique<OffscreenTarget>(width, height, samples, true);
        if (!multisampled->complete()) {
            Log::Error("Snapshot multisampled framebuffer incomplete");
            return {};
        }
    }

    // A transparent background is cleared to black so the edge pixels come
    // out premultiplied and can be turned back to straight alpha below.
    const bool transparentBackground = request.background.a < 1.0f;
    // A background of (1, 0.5, 0) at alpha 0.5 is cleared as (0.5, 0.25, 0, 0.5), the form
    // blending gives to colours drawn over nothing.
    const glm::vec4 clear = transparentBackground
                                ? glm::vec4(request.background.r * request.background.a,
                                            request.background.g * request.background.a,
                                            request.background.b * request.background.a, request.background.a)
                                : request.background;
    glViewport(0, 0, width, height);
    // A snapshot may be asked for while a scissor box is set, which would cut both the clear and
    // the draws.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetOpaquePassState();
    // Counts as a frame of its own. Idle meshes are not freed here but at the end of the next
    // Draw.
    ++s.frameNumber;
    s.DrawMeshes(frame, frame.opaque);
    glEnable(GL_BLEND);
    // Colour blends over; alpha accumulates coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // As in Draw, transparent surfaces are tested against depth without writing it.
    glDepthMask(GL_FALSE);
    s.DrawMeshes(frame, frame.transparent);

    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.framebuffer);
        // The blit averages the samples of each pixel into one. GL wants source and target regions
        // of equal size for this, and only colour is needed afterwards.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Pixels cannot be read from a multisampled framebuffer, so reading goes through the resolved
    // one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.framebuffer);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());

    Image image{width, height, std::vector<std::uint8_t>(bottomUp.size())};
    // Reversed row by row for the same reason as in ReadPixels.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y), row);
    // Turns premultiplied colour back into straight alpha, as the sprite shader and PNG expect it.
    if (transparentBackground) {
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            const unsigned alpha = image.rgba[i + 3];
            // Alpha 0 would divide by zero, and at 255 both forms are the same.
            if (alpha == 0 || alpha == 255) continue;
            // Adding half of alpha rounds to nearest: a channel of 100 at alpha 128 gives (25500 +
            // 64) / 128 = 199. A channel that rounding left above its alpha, such as 130 at 128,
            // would give 259 and is held at 255.
            for (std::size_t c = 0; c < 3; ++c)
                image.rgba[i + c] =
                    static_cast<std::uint8_t>(std::min(255u, (image.rgba[i + c] * 255u + alpha / 2) / alpha));
        }
    }
    return image;
}

// Returns the GPU copy of a mesh, making it on first use. Later calls find the entry by id and do
// not look at the mesh's data again, so a changed shape needs a new id.
const GpuMesh& GlRenderer::State::Upload(const Mesh& mesh) {
    auto [it, fresh] = meshes.try_emplace(mesh.id());
    GpuMesh& gpu = it->second;
    // Stamped before the early return, so that cached meshes stay alive as well.
    gpu.lastUsedFrame = frameNumber;
    // A cached mesh returns without binding anything; the caller binds the vertex array itself.
    if (!fresh) return gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // Bound while gpu.vao is bound, so the vertex array remembers it and drawing needs to bind
    // only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // The locations follow kMeshVertex: 0 position, 1 normal, 2 uv.
    SetFloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    SetFloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    SetFloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    return gpu;
}

void GlRenderer::State::FreeIdleMeshes() {
    std::erase_if(meshes, [this](const auto& entry) {
        const GpuMesh& gpu = entry.second;
        // lastUsedFrame is never ahead of frameNumber, so the unsigned difference cannot wrap. A
        // mesh last drawn in frame 10 is freed at the end of frame 130, if that is a Draw, and is
        // uploaded again should it return.
        if (frameNumber - gpu.lastUsedFrame < kMeshIdleFrames) return false;
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        return true;
    });
}

// Call it after the opaque meshes and with the depth test on. It changes the depth mask, blending
// and culling and leaves them so; Draw sets them again for the next pass.
void GlRenderer::State::DrawSky(const SceneFrame& frame) {
    // Depth-tested against the cleared far plane, without writing depth.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The big triangle runs anticlockwise on screen, which counts as a back face here and would be
    // culled.
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    // Directions only: the camera's rotation without its position.
    const glm::mat4 rotationOnly = glm::mat4(glm::mat3(frame.view));
    const glm::mat4 inverse = glm::inverse(frame.projection * rotationOnly);
    glUniformMatrix4fv(skyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyTop, 1, glm::value_ptr(frame.environment.skyTopColor));
    glUniform3fv(skyHorizon, 1, glm::value_ptr(frame.environment.skyHorizonColor));
    glBindVertexArray(emptyVao);
    // Vertices 0, 1 and 2 come out at (-1, -1), (3, -1) and (-1, 3), a triangle that contains the
    // whole -1..1 square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Sends the values shared by the frame once, then those of each draw. Depth, blend and cull state
// belong to the caller, which is how one method serves both the opaque and the transparent list.
// An empty list changes no GL state.
void GlRenderer::State::DrawMeshes(const SceneFrame& frame, const std::vector<MeshDraw>& draws) {
    if (draws.empty()) return;
    const Environment& env = frame.environment;
    const bool pointLit = !frame.pointLights.empty();
    // A single point light in the frame switches all its meshes to the build with the light loop.
    glUseProgram(pointLit ? meshPointProgram : meshProgram);
    mu = pointLit ? meshPointUniforms : meshUniforms;
    glUniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    // A black sun adds nothing whatever its direction, so the shader needs no flag for a missing
    // one.
    const glm::vec3 sunColor = frame.hasSun ? frame.sunColor : glm::vec3(0.0f);
    glUniform3fv(mu.sunDirection, 1, glm::value_ptr(frame.sunDirection));
    glUniform3fv(mu.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3fv(mu.ambient, 1, glm::value_ptr(env.ambientLight));
    glUniform3fv(mu.fogColor, 1, glm::value_ptr(env.fogColor));
    glUniform2f(mu.fogRange, env.fogStartDistance, env.fogEndDistance);
    glUniform3fv(mu.cameraPosition, 1, glm::value_ptr(frame.cameraPosition));
    if (pointLit) SetPointLights(frame);
    glUniform1i(mu.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeatSampler);
    for (const MeshDraw& draw : draws) {
        // May bind other buffers and vertex arrays when the mesh is new, which is why this draw's
        // own vertex array is bound after it.
        const GpuMesh& gpu = Upload(*draw.mesh);
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: with
        // a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0). The shader brings it back
        // to unit length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
        glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(mu.color, 1, glm::value_ptr(draw.material.color));
        glUniform2fv(mu.textureScale, 1, glm::value_ptr(draw.material.textureScale));
        glUniform1i(mu.unlit, draw.material.unlit ? 1 : 0);
        glUniform1i(mu.fog, env.fog && draw.material.fog ? 1 : 0);
        glUniform1i(mu.textured, draw.material.mainTexture != 0 ? 1 : 0);
        // Bound for untextured materials too, as the white pixel, so the sampler never points at a
        // texture left from an earlier draw.
        glBindTexture(GL_TEXTURE_2D, TextureName(draw.material.mainTexture));
        glBindVertexArray(gpu.vao);
        // With an index buffer bound, the last argument is a byte offset into it: firstIndex 6
        // becomes 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(draw.range.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(std::size_t{draw.range.firstIndex} * sizeof(std::uint32_t)));
    }
}

// Needs the point-light program in use and mu set to its locations. Lights past kMaxPointLights
// are dropped, so the order of frame.pointLights decides which ones shine.
void GlRenderer::State::SetPointLights(const SceneFrame& frame) {
    const auto count = static_cast<GLsizei>(std::min<std::size_t>(frame.pointLights.size(), kMaxPointLights));
    glUniform1i(mu.pointCount, count);
    if (count == 0) return;
    std::array<glm::vec3, kMaxPointLights> positions{}, colors{};
    std::array<GLfloat, kMaxPointLights> ranges{};
    for (GLsizei i = 0; i < count; ++i) {
        const PointLightDraw& light = frame.pointLights[static_cast<std::size_t>(i)];
        positions[static_cast<std::size_t>(i)] = light.position;
        colors[static_cast<std::size_t>(i)] = light.color;
        ranges[static_cast<std::size_t>(i)] = light.range;
    }
    // The vectors lie next to each other in the array, so a pointer to the first one hands over
    // all of them.
    glUniform3fv(mu.pointPosition, count, glm::value_ptr(positions[0]));
    glUniform3fv(mu.pointColor, count, glm::value_ptr(colors[0]));
    glUniform1fv(mu.pointRange, count, ranges.data());
}

// Builds two triangles per shadow and draws them all in one call. Expects blending on and depth
// writes off, as Draw sets them, and leaves culling on for the transparent meshes that follow.
void GlRenderer::State::DrawShadows(const SceneFrame& frame) {
    if (frame.shadows.empty()) return;
    shadowVertices.clear();
    for (const ShadowDraw& shadow : frame.shadows) {
        const glm::vec3 c = shadow.center;
        const float o = shadow.opacity;
        // Both half extents must be positive for a rectangle; otherwise the shadow is a disc of
        // the given radius. The softness is kept above zero because smoothstep is undefined when
        // its two edges are equal.
        if (shadow.halfSize.x > 0.0f && shadow.halfSize.y > 0.0f) {
            // The quad reaches past the rectangle by its soft edge.
            const float soft = std::max(shadow.softness, 0.001f);
            // For half extents of 1 and 2 with a softness of 0.5 the quad reaches 1.5 and 2.5,
            // just where the shader's fade ends.
            const glm::vec2 half = shadow.halfSize + glm::vec2(soft);
            // The 2D direction lies on the ground: its y is the world's z. With along (0, 1) the
            // length runs down +z and across is +x.
            const glm::vec3 along = glm::vec3(shadow.along.x, 0.0f, shadow.along.y);
            const glm::vec3 across = glm::vec3(shadow.along.y, 0.0f, -shadow.along.x);
            // Carries the true half extents, not the widened ones, because the shader measures its
            // fade from the real edge.
            const glm::vec3 shape{shadow.halfSize, soft};
            const ShadowVertex corners[4] = {
                {c - across * half.x - along * half.y, {-half.x, -half.y, o}, shape},
                {c + across * half.x - along * half.y, {half.x, -half.y, o}, shape},
                {c + across * half.x + along * half.y, {half.x, half.y, o}, shape},
                {c - across * half.x + along * half.y, {-half.x, half.y, o}, shape}};
            for (int k : {0, 1, 2, 0, 2, 3}) shadowVertices.push_back(corners[k]);
            continue;
        }
        const float r = shadow.radius;
        // The negative z is what marks a disc for the shader.
        const glm::vec3 disc{0.0f, 0.0f, -1.0f};
        const ShadowVertex corners[4] = {{c + glm::vec3(-r, 0, -r), {-1, -1, o}, disc},
                                         {c + glm::vec3(r, 0, -r), {1, -1, o}, disc},
                                         {c + glm::vec3(r, 0, r), {1, 1, o}, disc},
                                         {c + glm::vec3(-r, 0, r), {-1, 1, o}, disc}};
        for (int k : {0, 1, 2, 0, 2, 3}) shadowVertices.push_back(corners[k]);
    }
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    // Seen from above, the corner order makes these quads back faces, so culling would remove
    // them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertices.size() * sizeof(ShadowVertex)),
                 shadowVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVertices.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Put back to zero so that a later pass which enables the offset starts from none.
    glPolygonOffset(0.0f, 0.0f);
    glEnable(GL_CULL_FACE);
}

// Turns each billboard into a quad facing the camera and draws them in list order. Expects depth
// testing on and culling off, and leaves the ordinary blend function set.
void GlRenderer::State::DrawBillboards(const SceneFrame& frame) {
    if (frame.billboards.empty()) return;
    billboardVertices.clear();
    for (const Billboard& b : frame.billboards) {
        const float c = std::cos(b.rotation), sn = std::sin(b.rotation);
        // The camera's axes are turned by the rotation and cut to half the edge length. At 90
        // degrees right becomes the camera's up and up becomes its left, an anticlockwise turn.
        const glm::vec3 right = (frame.cameraRight * c + frame.cameraUp * sn) * (b.size * 0.5f);
        const glm::vec3 up = (frame.cameraUp * c - frame.cameraRight * sn) * (b.size * 0.5f);
        // v is 1 at the bottom corners because v = 0 is the top row of the picture.
        const SpriteVertex corners[4] = {{b.center - right - up, {0, 1}, b.color},
                                         {b.center + right - up, {1, 1}, b.color},
                                         {b.center + right + up, {1, 0}, b.color},
                                         {b.center - right + up, {0, 0}, b.color}};
        for (int k : {0, 1, 2, 0, 2, 3}) billboardVertices.push_back(corners[k]);
    }
    glUseProgram(spriteProgram);
    glUniformMatrix4fv(spriteMatrix, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform1i(spriteTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardVertices.size() * sizeof(SpriteVertex)),
                 billboardVertices.data(), GL_STREAM_DRAW);
    // Runs of billboards with the same texture and blending share a draw call.
    std::size_t start = 0;
    const auto& list = frame.billboards;
    // Only neighbours are joined, never sorted, because blending depends on the order: textures A,
    // A, B, A take three draw calls.
    while (start < list.size()) {
        std::size_t end = start + 1;
        while (end < list.size() && list[end].texture == list[start].texture &&
               list[end].additive == list[start].additive)
            ++end;
        // Additive ones add their light and leave the alpha already in the framebuffer alone; the
        // others cover what is behind them.
        if (list[start].additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, TextureName(list[start].texture));
        // Each billboard holds six vertices in the buffer, so a run from 2 up to 5 starts at
        // vertex 12 and draws 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        start = end;
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Uploads the overlay's arrays once and draws its batches in append order, later ones over earlier
// ones. It sets the depth, cull and blend state itself, so it works whether or not a camera was
// drawn before it.
void GlRenderer::State::DrawOverlay(const OverlayList& overlay, int width, int height) {
    if (overlay.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(spriteProgram);
    // Maps window pixels to -1..1 with the origin at the bottom left: in a window 800 wide, x =
    // 400 lands at 0.
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(spriteMatrix, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1i(spriteTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    // The store is specified anew for each frame, so the driver can hand out fresh memory instead
    // of waiting for draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices().size() * sizeof(OverlayVertex)),
                 overlay.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(overlay.indices().size() * sizeof(std::uint32_t)),
                 overlay.indices().data(), GL_STREAM_DRAW);
    for (const OverlayBatch& batch : overlay.batches()) {
        // The scissor state is set for each batch, so a clip from one batch does not carry over to
        // the next. A clip of zero width is still a clip, and hides its batch.
        if (batch.clip.z < 0.0f) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(
                static_cast<GLint>(std::floor(batch.clip.x)), static_cast<GLint>(std::floor(batch.clip.y)),
                static_cast<GLsizei>(std::ceil(batch.clip.z)), static_cast<GLsizei>(std::ceil(batch.clip.w)));
        }
        glBindTexture(GL_TEXTURE_2D, TextureName(batch.texture));
        // firstIndex counts indices while GL wants bytes. The indices already include the base
        // vertex that Append added, so no offset is needed for the vertices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t{batch.firstIndex} * sizeof(std::uint32_t)));
    }
    // The last batch may have left a scissor box on, which would cut whatever is drawn or cleared
    // next.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
