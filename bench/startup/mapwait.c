// mapwait: starts a program on an X display and reports, in milliseconds from the fork that
// starts it, when its window with a given title is mapped and when something is first drawn in
// it. It can then click a point of that window and time the map of the window the click opens.
// Before ending the program it reads the program's peak resident memory.
//
//   mapwait [options] TITLE -- PROGRAM [ARGUMENTS...]
//     -c X,Y      click at X,Y of TITLE's window (from its top-left corner) once it has been
//                 drawn and has settled
//     -s TITLE2   the title of the window the click opens (needed with -c)
//     -w MS       settle time after a window is drawn, before clicking or reading the memory
//                 (default 300)
//     -T MS       give up after this long (default 20000)
//     -o FILE     where the program's standard output and error go (default /dev/null)
//
// It prints one line of key=value pairs:
//   mapped        the MapNotify of the window titled TITLE (or the title's arrival, if the
//                 window was mapped under another title first)
//   drawn         the window's first DAMAGE event: the program's first paint reached the server
//   click_mapped, click_drawn
//                 the same for the window titled TITLE2, from the click (with -c)
//   hwm_main      peak resident memory (VmHWM) once the first window has settled
//   hwm, rss      peak and current resident memory at the end (after TITLE2's window, with -c)
//   cpu           the program's user and system time until it was ended
//   faults        its page faults (minor and major) until then
// Times are in milliseconds, memory in KiB; -1 stands for a value that could not be had.
//
// The display must have no window manager: the program's top-level windows are then children
// of the root window, and SubstructureNotify on the root reports their creation and mapping.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void die(const char* message) {
    fprintf(stderr, "mapwait: %s\n", message);
    exit(2);
}

// A top-level window of the program, as the events describe it.
typedef struct {
    Window id;
    int mapped;
    double shown;   // since when it has been mapped with its present title
    double damaged; // its first DAMAGE event; 0 until then
    char title[256];
} Tracked;

enum { MaxWindows = 512 };
static Tracked windows[MaxWindows];
static int window_count;

static Display* display;
static Window root;
static int damage_event_base = -1;
static Atom net_wm_name;

// Windows vanish between an event and the requests about it; those errors are expected.
static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static Tracked* find(Window id) {
    for (int i = 0; i < window_count; ++i) {
        if (windows[i].id == id) {
            return &windows[i];
        }
    }
    return NULL;
}

static Tracked* track(Window id) {
    Tracked* w = find(id);
    if (w != NULL) {
        return w;
    }
    if (window_count == MaxWindows) {
        return NULL;
    }
    w = &windows[window_count++];
    memset(w, 0, sizeof *w);
    w->id = id;
    // Select before reading anything, so that a title set from now on is reported.
    XSelectInput(display, id, PropertyChangeMask);
    if (damage_event_base >= 0) {
        XDamageCreate(display, id, XDamageReportNonEmpty);
    }
    return w;
}

// The window's title: _NET_WM_NAME if set, else WM_NAME.
static void read_title(Tracked* w) {
    const Atom names[2] = {net_wm_name, XA_WM_NAME};
    w->title[0] = '\0';
    for (int i = 0; i < 2; ++i) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = NULL;
        if (XGetWindowProperty(display, w->id, names[i], 0, 64, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data != NULL && format == 8 && count > 0) {
            size_t n = count < sizeof w->title - 1 ? count : sizeof w->title - 1;
            memcpy(w->title, data, n);
            w->title[n] = '\0';
            XFree(data);
            return;
        }
        if (data != NULL) {
            XFree(data);
        }
    }
}

// Reads the title again after a change; a new title while mapped counts as shown from now on.
static void retitled(Tracked* w, double t) {
    char before[sizeof w->title];
    memcpy(before, w->title, sizeof before);
    read_title(w);
    if (w->mapped && strcmp(before, w->title) != 0) {
        w->shown = t;
    }
}

static void handle(const XEvent* e, double t) {
    switch (e->type) {
    case CreateNotify:
        if (e->xcreatewindow.parent == root) {
            track(e->xcreatewindow.window);
        }
        break;
    case MapNotify:
        if (e->xmap.event == root) {
            Tracked* w = track(e->xmap.window);
            if (w != NULL) {
                w->mapped = 1;
                read_title(w);
                w->shown = t;
            }
        }
        break;
    case UnmapNotify:
        if (e->xunmap.event == root) {
            Tracked* w = find(e->xunmap.window);
            if (w != NULL) {
                w->mapped = 0;
            }
        }
        break;
    case DestroyNotify:
        if (e->xdestroywindow.event == root) {
            Tracked* w = find(e->xdestroywindow.window);
            if (w != NULL) {
                w->id = None;
            }
        }
        break;
    case PropertyNotify:
        if (e->xproperty.atom == net_wm_name || e->xproperty.atom == XA_WM_NAME) {
            Tracked* w = find(e->xproperty.window);
            if (w != NULL) {
                retitled(w, t);
            }
        }
        break;
    default:
        if (damage_event_base >= 0 && e->type == damage_event_base + XDamageNotify) {
            const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)e;
            Tracked* w = find(d->drawable);
            if (w != NULL && w->damaged == 0) {
                w->damaged = t;
            }
        }
        break;
    }
}

static pid_t child = -1;
static int child_ended;
static struct rusage child_usage;

// Whether the program has ended, collecting it if so; options as for wait4.
static int reap(int options) {
    int status;
    if (!child_ended && wait4(child, &status, options, &child_usage) == child) {
        child_ended = 1;
    }
    return child_ended;
}

// Handles every event that arrives until the deadline, until done() holds, or until the
// program ends.
static void pump(double deadline, int (*done)(const void*), const void* arg) {
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            handle(&e, now_ms());
        }
        if ((done != NULL && done(arg)) || reap(WNOHANG)) {
            return;
        }
        const double left = deadline - now_ms();
        if (left <= 0) {
            return;
        }
        struct pollfd p = {fd, POLLIN, 0};
        const int timeout = left > 100 ? 100 : (int)left + 1;
        if (poll(&p, 1, timeout) < 0 && errno != EINTR) {
            die("poll failed");
        }
    }
}

static Tracked* shown_titled(const char* title) {
    for (int i = 0; i < window_count; ++i) {
        Tracked* w = &windows[i];
        if (w->id != None && w->mapped && strcmp(w->title, title) == 0) {
            return w;
        }
    }
    return NULL;
}

static int is_shown(const void* title) {
    return shown_titled((const char*)title) != NULL;
}

static int is_drawn(const void* w) {
    return ((const Tracked*)w)->damaged > 0;
}

// VmHWM and VmRSS of the program, in KiB.
static void read_memory(long* hwm, long* rss) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    FILE* f = fopen(path, "r");
    *hwm = *rss = -1;
    if (f == NULL) {
        return;
    }
    char line[256];
    while (fgets(line, sizeof line, f) != NULL) {
        sscanf(line, "VmHWM: %ld", hwm);
        sscanf(line, "VmRSS: %ld", rss);
    }
    fclose(f);
}

// Ends the program unless it has ended already.
static void end_child(void) {
    if (reap(WNOHANG)) {
        return;
    }
    kill(child, SIGTERM);
    for (int i = 0; i < 200 && !reap(WNOHANG); ++i) {
        usleep(10000);
    }
    if (!reap(WNOHANG)) {
        kill(child, SIGKILL);
        reap(0);
    }
}

static void fail(const char* message) {
    fprintf(stderr, "mapwait: %s\n", message);
    end_child();
    exit(1);
}

static double elapsed(double from, double to) {
    return to > 0 ? to - from : -1;
}

int main(int argc, char* argv[]) {
    const char* second_title = NULL;
    const char* output = "/dev/null";
    int click = 0, click_x = 0, click_y = 0;
    double settle = 300, timeout = 20000;
    int option;
    while ((option = getopt(argc, argv, "+c:s:w:T:o:")) != -1) {
        switch (option) {
        case 'c':
            if (sscanf(optarg, "%d,%d", &click_x, &click_y) != 2) {
                die("-c wants X,Y");
            }
            click = 1;
            break;
        case 's':
            second_title = optarg;
            break;
        case 'w':
            settle = atof(optarg);
            break;
        case 'T':
            timeout = atof(optarg);
            break;
        case 'o':
            output = optarg;
            break;
        default:
            die("usage: mapwait [-c X,Y -s TITLE2] [-w MS] [-T MS] [-o FILE] TITLE -- PROGRAM...");
        }
    }
    if (optind + 1 < argc && strcmp(argv[optind + 1], "--") == 0) {
        argv[optind + 1] = argv[optind];
        ++optind;
    }
    if (argc - optind < 2 || (click && second_title == NULL)) {
        die("usage: mapwait [-c X,Y -s TITLE2] [-w MS] [-T MS] [-o FILE] TITLE -- PROGRAM...");
    }
    const char* title = argv[optind];
    char** program = &argv[optind + 1];

    display = XOpenDisplay(NULL);
    if (display == NULL) {
        die("cannot open the display");
    }
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(ignore_errors);
    root = DefaultRootWindow(display);
    net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    int damage_error_base;
    if (!XDamageQueryExtension(display, &damage_event_base, &damage_error_base)) {
        damage_event_base = -1;
    }
    int xtest_event, xtest_error, xtest_major, xtest_minor;
    if (click &&
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &xtest_major, &xtest_minor)) {
        die("the display has no XTEST extension");
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    // The pointer starts in a corner, away from every window, the same for every program.
    XTestFakeMotionEvent(display, -1, 0, 0, CurrentTime);
    XSync(display, False);

    const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        die("cannot open the output file");
    }
    const double start = now_ms();
    child = fork();
    if (child < 0) {
        die("fork failed");
    }
    if (child == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execvp(program[0], program);
        _exit(127);
    }
    close(out);
    const double deadline = start + timeout;

    pump(deadline, is_shown, title);
    Tracked* main_window = shown_titled(title);
    if (main_window == NULL) {
        fail(reap(WNOHANG) ? "the program ended before its window appeared"
                           : "the window did not appear in time");
    }
    const double mapped = main_window->shown;
    if (damage_event_base >= 0) {
        pump(deadline, is_drawn, main_window);
    }
    const double drawn = main_window->damaged;

    double click_time = 0, second_mapped = 0, second_drawn = 0;
    int x = 0, y = 0;
    if (click) {
        Window unused;
        XTranslateCoordinates(display, main_window->id, root, click_x, click_y, &x, &y, &unused);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XSync(display, False);
    }
    pump(now_ms() + settle, NULL, NULL);
    if (reap(WNOHANG)) {
        fail("the program ended by itself");
    }
    long hwm_main, hwm, rss;
    read_memory(&hwm_main, &rss);
    hwm = hwm_main;
    if (click) {
        click_time = now_ms();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        pump(deadline, is_shown, second_title);
        Tracked* second = shown_titled(second_title);
        if (second == NULL) {
            fail("the window the click opens did not appear in time");
        }
        second_mapped = second->shown;
        if (damage_event_base >= 0) {
            pump(deadline, is_drawn, second);
        }
        second_drawn = second->damaged;
        pump(now_ms() + settle, NULL, NULL);
        if (reap(WNOHANG)) {
            fail("the program ended by itself");
        }
        read_memory(&hwm, &rss);
    }
    end_child();
    const struct timeval user = child_usage.ru_utime, system = child_usage.ru_stime;
    const double cpu =
        (double)(user.tv_sec + system.tv_sec) * 1e3 + (double)(user.tv_usec + system.tv_usec) / 1e3;
    const long page_faults = child_usage.ru_minflt + child_usage.ru_majflt;

    printf("mapped=%.3f drawn=%.3f", elapsed(start, mapped), elapsed(start, drawn));
    if (click) {
        printf(" click_mapped=%.3f click_drawn=%.3f", elapsed(click_time, second_mapped),
               elapsed(click_time, second_drawn));
    }
    printf(" hwm_main=%ld hwm=%ld rss=%ld cpu=%.1f faults=%ld\n", hwm_main, hwm, rss, cpu,
           page_faults);
    XCloseDisplay(display);
    return 0;
}
