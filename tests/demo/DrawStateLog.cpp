/*
 * Interposes the GL draw entry points glDrawElements and glDrawArrays: each call first turns the
 * current GL state into one text line and adds it to a shared set, then forwards to the next
 * definition of the same name, found once with dlsym(RTLD_NEXT). A DrawStateLog's constructor
 * opens that set and its destructor deletes it and resets the pointer, so draws made while no log
 * exists are forwarded without being recorded. take swaps the set's contents out. Because the set
 * keeps only distinct lines, a frame that draws many times in one state adds one entry.
 */
#include "DrawStateLog.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cstdio>

namespace demotest {

namespace {

std::set<std::string>* openLog = nullptr;

GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// One client array: off, or its size and type.
std::string array(GLenum name, GLenum size, GLenum type)
{
    // A disabled array prints "-", so its stale size and type never split one state into two
    // entries.
    if (!glIsEnabled(name))
        return "-";
    // A size of 0 marks the normal array, whose component count is fixed at three in GL, so 3 is
    // printed without a query.
    return std::to_string(size ? integer(size) : 3) + "/" + std::to_string(integer(type));
}

std::string currentState()
{
    char text[512];
    std::string state = "arrays " + array(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE) + " " +
                        array(GL_NORMAL_ARRAY, 0, GL_NORMAL_ARRAY_TYPE) + " " +
                        array(GL_COLOR_ARRAY, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE) + " " +
                        array(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE);
    // A setting counts only while its test or stage is on.
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    const bool blend = glIsEnabled(GL_BLEND);
    const bool depth = glIsEnabled(GL_DEPTH_TEST);
    const bool cull = glIsEnabled(GL_CULL_FACE);
    // A disabled blend, depth or cull stage prints 0 for its parameters, and depth prints 1 only
    // when testing and writing are both on, so settings that cannot affect the draw do not produce
    // separate entries.
    std::snprintf(text, sizeof text, " blend %x %x depth %d %x cull %x alpha test %d shade %x",
                  blend ? integer(GL_BLEND_SRC) : 0, blend ? integer(GL_BLEND_DST) : 0, depth && depthMask,
                  depth ? integer(GL_DEPTH_FUNC) : 0, cull ? integer(GL_CULL_FACE_MODE) : 0, glIsEnabled(GL_ALPHA_TEST),
                  integer(GL_SHADE_MODEL));
    state += text;
    // Texture details are read only when 2D texturing is on and a nonzero texture is bound; every
    // other case collapses to "untextured".
    if (glIsEnabled(GL_TEXTURE_2D) && integer(GL_TEXTURE_BINDING_2D) != 0) {
        GLint format = 0, wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0, env = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        std::snprintf(text, sizeof text, " texture %x wrap %x %x filter %x %x env %x gen %d %d", format, wrapS,
                      wrapT, minFilter, magFilter, env, glIsEnabled(GL_TEXTURE_GEN_S), glIsEnabled(GL_TEXTURE_GEN_T));
        state += text;
        // The eight combiner settings matter only in GL_COMBINE mode, so they are queried only
        // then.
        if (env == GL_COMBINE) {
            GLint combine[8] = {};
            const GLenum names[8] = {GL_COMBINE_RGB, GL_COMBINE_ALPHA, GL_SOURCE0_RGB,   GL_SOURCE1_RGB,
                                     GL_SOURCE2_RGB, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA};
            for (int i = 0; i < 8; ++i)
                glGetTexEnviv(GL_TEXTURE_ENV, names[i], &combine[i]);
            std::snprintf(text, sizeof text, " combine %x %x %x %x %x %x %x %x", combine[0], combine[1],
                          combine[2], combine[3], combine[4], combine[5], combine[6], combine[7]);
            state += text;
        }
    } else {
        state += " untextured";
    }
    return state;
}

void note()
{
    if (openLog)
        openLog->insert(currentState());
}

template <typename Fn>
Fn next(const char* name)
{
    // RTLD_NEXT skips this executable's own definitions and resolves to the GL library's, so the
    // wrappers do not call themselves.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

DrawStateLog::DrawStateLog()
{
    openLog = new std::set<std::string>();
}

DrawStateLog::~DrawStateLog()
{
    delete openLog;
    openLog = nullptr;
}

std::set<std::string> DrawStateLog::take()
{
    std::set<std::string> taken;
    // Swapping leaves the open set empty, so the next take sees only draws made after this one.
    taken.swap(*openLog);
    return taken;
}

}  // namespace demotest

extern "C" {

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // The static local performs the lookup once, on the first draw, and reuses the pointer
    // afterwards.
    static const auto real = demotest::next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    demotest::note();
    real(mode, count, type, indices);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const auto real = demotest::next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    demotest::note();
    real(mode, first, count);
}

}  // extern "C"
