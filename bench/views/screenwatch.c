/* Times the program on an X display from outside, by what the screen shows (bench/views-on-screen):
 *
 *   screenwatch WIDTH HEIGHT SCRIPT -- PROGRAM ARGS...
 *
 * Starts the program and watches the screen's top-left WIDTH x HEIGHT pixels: prints the
 * milliseconds until the program's first window is mapped and until the count of pure red and
 * pure blue pixels (the wire frames' pens) last changed, once it has stayed put for 1.5 s. Then
 * runs each line of SCRIPT in turn: "prepare ACTION" does the action and waits until the screen
 * has been still for 0.7 s; "time NAME ACTION" also prints the milliseconds from the action to the
 * last change of the screen. An action is input given through the XTEST extension, as a user's:
 * "key KEYSYM", "move X Y", "down BUTTON", "up BUTTON" or "click X Y" (left button). The program
 * is ended at the end. Last it prints how long one look at the screen took on average: the
 * times' resolution.
 *
 * Built with the X library and libXtst (bench/views-on-screen builds it). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* The XTEST requests used, as the extension's library exports them. */
extern int XTestFakeKeyEvent(Display*, unsigned int, Bool, unsigned long);
extern int XTestFakeButtonEvent(Display*, unsigned int, Bool, unsigned long);
extern int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

static Display* display;
static int width, height;
static double looking_ms;
static long looks;

/* A hash of the watched pixels and the count of the pens' pixels. */
static void look(uint64_t* hash, long* pens)
{
    const double start = now_ms();
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, (unsigned)width,
                              (unsigned)height, AllPlanes, ZPixmap);
    uint64_t h = 1469598103934665603ull;
    long count = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = (const uint32_t*)(image->data + (long)y * image->bytes_per_line);
        for (int x = 0; x < width; ++x) {
            const unsigned long p = image->bits_per_pixel == 32 ? row[x] & 0xffffff
                                                                : XGetPixel(image, x, y) & 0xffffff;
            h = (h ^ p) * 1099511628211ull;
            count += p == 0xff0000 || p == 0x0000ff;
        }
    }
    XDestroyImage(image);
    *hash = h;
    *pens = count;
    looking_ms += now_ms() - start;
    ++looks;
}

static int mapped(void)
{
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    int any = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !any; ++i) {
            XWindowAttributes a;
            any = XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable;
        }
        if (children)
            XFree(children);
    }
    return any;
}

/* Polls until the screen has been still for `quiet` ms (at most 20 s); the time of its last
 * change. */
static double last_change(double quiet)
{
    uint64_t hash, seen;
    long pens;
    look(&seen, &pens);
    double changed = now_ms();
    while (now_ms() - changed < quiet) {
        look(&hash, &pens);
        if (hash != seen) {
            seen = hash;
            changed = now_ms();
        }
    }
    return changed;
}

/* Sends the input of an action; 0 when the action is not known. */
static int act(const char* action)
{
    char word[32] = "";
    char name[64] = "";
    int x = 0, y = 0;
    if (sscanf(action, "%31s", word) != 1)
        return 0;
    if (strcmp(word, "key") == 0 && sscanf(action, "key %63s", name) == 1) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        if (code == 0)
            return 0;
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    } else if (strcmp(word, "move") == 0 && sscanf(action, "move %d %d", &x, &y) == 2) {
        XTestFakeMotionEvent(display, -1, x, y, 0);
    } else if (strcmp(word, "down") == 0 && sscanf(action, "down %d", &x) == 1) {
        XTestFakeButtonEvent(display, (unsigned)x, True, 0);
    } else if (strcmp(word, "up") == 0 && sscanf(action, "up %d", &x) == 1) {
        XTestFakeButtonEvent(display, (unsigned)x, False, 0);
    } else if (strcmp(word, "click") == 0 && sscanf(action, "click %d %d", &x, &y) == 2) {
        XTestFakeMotionEvent(display, -1, x, y, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
    } else {
        return 0;
    }
    XFlush(display);
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 6 || strcmp(argv[4], "--") != 0) {
        fputs("usage: screenwatch WIDTH HEIGHT SCRIPT -- PROGRAM ARGS...\n", stderr);
        return 2;
    }
    width = atoi(argv[1]);
    height = atoi(argv[2]);
    display = XOpenDisplay(NULL);
    if (!display) {
        fputs("screenwatch: no display\n", stderr);
        return 1;
    }
    if (mapped()) {
        fputs("screenwatch: a window is already on the screen\n", stderr);
        return 1;
    }
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    double mapped_at = -1, pens_at = -1, stable_since = start;
    long last_pens = -1;
    while (now_ms() - start < 20000) {
        if (mapped_at < 0 && mapped())
            mapped_at = now_ms();
        uint64_t hash;
        long pens;
        look(&hash, &pens);
        if (pens != last_pens) {
            last_pens = pens;
            pens_at = stable_since = now_ms();
        } else if (pens > 0 && now_ms() - stable_since > 1500) {
            break;
        }
    }
    printf("mapped %.1f\nwire-frames %.1f\n", mapped_at - start, pens_at - start);
    fflush(stdout);

    FILE* script = fopen(argv[3], "r");
    char line[1024];
    while (script && fgets(line, sizeof line, script)) {
        line[strcspn(line, "\n")] = 0;
        if (strncmp(line, "prepare ", 8) == 0) {
            if (!act(line + 8))
                fprintf(stderr, "screenwatch: no such action: %s\n", line + 8);
            last_change(700);
        } else if (strncmp(line, "time ", 5) == 0) {
            char* name = line + 5;
            char* action = strchr(name, ' ');
            if (!action)
                continue;
            *action++ = 0;
            const double before = now_ms();
            if (!act(action))
                fprintf(stderr, "screenwatch: no such action: %s\n", action);
            printf("%s %.1f\n", name, last_change(700) - before);
            fflush(stdout);
        }
    }
    if (script)
        fclose(script);
    /* How finely the times are resolved. */
    printf("look %.1f\n", looking_ms / (double)(looks > 0 ? looks : 1));
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    return 0;
}
