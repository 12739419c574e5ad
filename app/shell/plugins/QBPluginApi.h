#ifndef QB_PLUGIN_API_H
#define QB_PLUGIN_API_H
/* The binary interface between Quillbrook and its plug-ins, in plain C so that a plug-in
 * may be built with any compiler.
 *
 * A plug-in is a shared library named "<GUID>.so" in the program's plug-in folder, where
 * <GUID> is the upper-case GUID text without braces
 * ("6B29FC40-CA47-1067-B31D-00DD010662DA.so"); it is loaded when the user's settings name
 * that GUID under the key "Plugins". The library exports one factory, QBCreatePlugin,
 * which the program calls once with the GUID in brace form ("{6B29FC40-...}") and whose
 * object it keeps until it shuts down. Whatever a plug-in does, it does from its creation
 * and its release: the program calls nothing else on it but the text getters.
 */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QBPluginI QBPluginI;

typedef struct QBPluginVtbl {
    /* Ends the object: called once, at the program's shut-down. */
    void (*Release)(QBPluginI* self);
    /* Each answers a NUL-terminated UTF-8 text owned by the plug-in, valid until the next
     * call on the object, or NULL when it has none. */
    const char* (*GetText1)(QBPluginI* self);
    const char* (*GetText2)(QBPluginI* self);
    const char* (*GetText3)(QBPluginI* self);
} QBPluginVtbl;

struct QBPluginI {
    const QBPluginVtbl* vtbl;
};

/* The factory's name and type. NULL when the plug-in cannot be made. */
#define QB_PLUGIN_FACTORY "QBCreatePlugin"
typedef QBPluginI* (*QBCreatePluginFn)(const char* guid);

#ifdef __cplusplus
}
#endif

#endif /* QB_PLUGIN_API_H */
