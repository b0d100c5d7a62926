// keytime: starts pellix on an X display without a window manager, types a design into it through
// XTEST, optionally opens the Build window, then sends keys one at a time and reports, for each,
// how long it took until the main window and the Build window were updated on the server.
//
//   keytime [options] -- PELLIX [ARGUMENTS...]
//     -b          open the Build window (Ctrl+B) before the timed keys
//     -a          open the Build window and choose its Acoustic view: for a program started with
//                 a design file that gives every way a driver (implies -b)
//     -n KEYS     timed keys (default 100): "1" and BackSpace in turn, in the last frequency box
//     -q MS       quiet time that ends a key: no damage in any window for this long (default 60)
//     -T MS       give up on one key, or on a window, after this long (default 10000)
//
// For each timed key it prints a line "main=MS build=MS": from just before the key was sent to
// the first DAMAGE event of the main window, and to the last DAMAGE event of the Build window
// before the quiet time (-1 when the Build window is closed). At the end it prints
// "cpu_per_key=MS": the main thread's time on a CPU (from /proc/PID/task/PID/schedstat) over
// the timed keys, divided by their number.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static pid_t child = -1;

// Pixels between the main window and the Build window.
enum { BuildGap = 8 };

static void die(const char* message) {
    fprintf(stderr, "keytime: %s\n", message);
    if (child > 0) {
        kill(child, SIGTERM);
    }
    exit(2);
}

static Display* display;
static Window root;
static int damage_base;
static Atom net_wm_name;

enum { MaxWindows = 512 };
static Window known[MaxWindows];
static int known_count;
static Window main_window, build_window;

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static void track(Window w) {
    if (known_count == MaxWindows) {
        return;
    }
    known[known_count++] = w;
    XSelectInput(display, w, PropertyChangeMask | StructureNotifyMask);
    XDamageCreate(display, w, XDamageReportRawRectangles);
}

// Whether a window's title is `title`, or ends with it when `suffix` is set.
static int has_title(Window w, const char* title, int suffix) {
    const Atom names[2] = {net_wm_name, XA_WM_NAME};
    for (int i = 0; i < 2; ++i) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = NULL;
        if (XGetWindowProperty(display, w, names[i], 0, 64, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data != NULL) {
            const size_t length = strlen(title);
            const int same = format == 8 && (suffix ? count >= length : count == length) &&
                             memcmp(data + count - length, title, length) == 0;
            XFree(data);
            if (same) {
                return 1;
            }
        }
    }
    return 0;
}

// The damage seen since the last call: the first and the last event's time for each window.
typedef struct {
    double main_first, main_last, build_first, build_last;
} Seen;

static void reset(Seen* d) {
    d->main_first = d->main_last = d->build_first = d->build_last = -1;
}

// Handles the events that are there or arrive within `wait` ms; returns 0 once nothing came.
static int pump(Seen* d, double wait) {
    if (!XPending(display)) {
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        if (poll(&fd, 1, (int)(wait + 0.5)) <= 0) {
            return 0;
        }
    }
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        const double t = now_ms();
        if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
            track(e.xcreatewindow.window);
        } else if (e.type == damage_base + XDamageNotify) {
            const Window w = ((XDamageNotifyEvent*)&e)->drawable;
            if (w == main_window) {
                if (d->main_first < 0) {
                    d->main_first = t;
                }
                d->main_last = t;
            } else if (w == build_window) {
                if (d->build_first < 0) {
                    d->build_first = t;
                }
                d->build_last = t;
            }
        }
    }
    return 1;
}

// Waits until a mapped top-level window has the title (or one ending with it), then until the
// screen is quiet.
static Window await_window(const char* title, int suffix, double quiet, double timeout) {
    const double until = now_ms() + timeout;
    Seen d;
    reset(&d);
    while (now_ms() < until) {
        pump(&d, 20);
        for (int i = 0; i < known_count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, known[i], &a) && a.map_state == IsViewable &&
                has_title(known[i], title, suffix)) {
                while (pump(&d, quiet) && now_ms() < until) {
                }
                return known[i];
            }
        }
    }
    die("a window did not appear");
    return None;
}

static void key(KeySym symbol, int control) {
    const KeyCode control_code = XKeysymToKeycode(display, XK_Control_L);
    if (control) {
        XTestFakeKeyEvent(display, control_code, True, CurrentTime);
    }
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (control) {
        XTestFakeKeyEvent(display, control_code, False, CurrentTime);
    }
    XFlush(display);
}

// Sends keys one after the other, letting each settle before the next.
static void type(const char* keys, double quiet) {
    for (const char* k = keys; *k != '\0'; ++k) {
        key(*k == '\t' ? XK_Tab : (KeySym)*k, 0);
        Seen d;
        reset(&d);
        while (pump(&d, quiet)) {
        }
    }
}

static double cpu_ms(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", (int)pid, (int)pid);
    FILE* f = fopen(path, "r");
    unsigned long long ns = 0;
    if (f == NULL || fscanf(f, "%llu", &ns) != 1) {
        die("cannot read the program's schedstat");
    }
    fclose(f);
    return (double)ns / 1e6;
}

int main(int argc, char** argv) {
    int open_build = 0, acoustic = 0, keys = 100;
    double quiet = 60, timeout = 10000;
    int opt;
    while ((opt = getopt(argc, argv, "abn:q:T:")) != -1) {
        switch (opt) {
        case 'a':
            acoustic = open_build = 1;
            break;
        case 'b':
            open_build = 1;
            break;
        case 'n':
            keys = atoi(optarg);
            break;
        case 'q':
            quiet = atof(optarg);
            break;
        case 'T':
            timeout = atof(optarg);
            break;
        default:
            die("usage: keytime [-a | -b] [-n KEYS] [-q MS] [-T MS] -- PELLIX [ARGUMENTS...]");
        }
    }
    if (optind >= argc) {
        die("no program given");
    }
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        die("cannot open the display");
    }
    XSetErrorHandler(ignore_errors);
    root = DefaultRootWindow(display);
    net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    int damage_error, xtest_event, xtest_error, major, minor;
    if (!XDamageQueryExtension(display, &damage_base, &damage_error) ||
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &major, &minor)) {
        die("the display lacks DAMAGE or XTEST");
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    // The pointer stays out of the way, in the corner.
    XTestFakeMotionEvent(display, -1, 0, 0, CurrentTime);
    XSync(display, False);

    child = fork();
    if (child < 0) {
        die("fork failed");
    }
    if (child == 0) {
        execvp(argv[optind], argv + optind);
        _exit(127);
    }
    // A design file opened at start shows its name before the program's: typing waits for it,
    // or the file's empty boxes would replace what was typed.
    main_window = acoustic ? await_window(" - Pellix v5.0", 1, quiet * 5, timeout)
                           : await_window("Pellix v5.0", 0, quiet * 5, timeout);
    XSetInputFocus(display, main_window, RevertToParent, CurrentTime);
    XSync(display, False);
    usleep(200000);
    // C1 10 nF and R1 10 k at 3 kHz, C2 47 nF and R2 10 k at 300 Hz: Tab walks C1, C2, R1, R2,
    // Exit, then the four frequency boxes. The focus ends in the last frequency box.
    type("10\t47\t10\t10\t\t3000\t3000\t300\t300", quiet);
    if (open_build) {
        key(XK_b, 1);
        build_window = await_window("Build", 0, quiet * 5, timeout);
        // Without a window manager both windows open at the top left: the Build window moves to
        // the right of the main window, so that neither hides what the other draws.
        XWindowAttributes main_area;
        XGetWindowAttributes(display, main_window, &main_area);
        XMoveWindow(display, build_window, main_area.x + main_area.width + BuildGap, main_area.y);
        if (acoustic) {
            // The Build window's focus starts on the choice of parts; Tab walks to the tabs,
            // then to the Electrical view, and Right chooses the Acoustic view beside it.
            XSetInputFocus(display, build_window, RevertToParent, CurrentTime);
            XSync(display, False);
            usleep(200000);
            type("\t\t", quiet);
            key(XK_Right, 0);
            Seen d;
            reset(&d);
            while (pump(&d, quiet)) {
            }
        }
        XSetInputFocus(display, main_window, RevertToParent, CurrentTime);
        XSync(display, False);
        usleep(300000);
        Seen d;
        reset(&d);
        while (pump(&d, quiet)) {
        }
    }

    const double cpu_before = cpu_ms(child);
    for (int i = 0; i < keys; ++i) {
        Seen d;
        reset(&d);
        const double sent = now_ms();
        key(i % 2 == 0 ? XK_1 : XK_BackSpace, 0);
        while (now_ms() - sent < timeout) {
            const double last = d.main_last > d.build_last ? d.main_last : d.build_last;
            // A busy machine may hold the Build window's update back longer than the quiet
            // time: with it open, a key ends only once it has come.
            if (!pump(&d, quiet) && last > 0 && (!open_build || d.build_last > 0)) {
                break;
            }
        }
        if (d.main_first < 0 || (open_build && d.build_last < 0)) {
            die(d.main_first < 0 ? "a key did not change the main window"
                                 : "a key did not change the Build window");
        }
        printf("main=%.3f build=%.3f\n", d.main_first - sent,
               open_build ? d.build_last - sent : -1.0);
    }
    const double cpu_after = cpu_ms(child);
    printf("cpu_per_key=%.3f\n", (cpu_after - cpu_before) / keys);
    fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return 0;
}
