/* A deliberate data race for the ThreadSanitizer job to find: a worker
 * thread writes a plain int and a GLib main-loop callback reads it, with
 * nothing ordering the two. Every handler of the window program runs under
 * the same main-loop dispatch, so the job's suppressions must leave this
 * report standing; the job fails when the sanitizer stays silent here. */
#include <glib.h>
#include <pthread.h>
#include <stdio.h>

static int unguarded_value;

static void *write_from_worker(void *unused)
{
    (void)unused;
    unguarded_value = 42;
    return NULL;
}

static gboolean read_in_main_loop_callback(gpointer loop)
{
    printf("value seen by the main loop: %d\n", unguarded_value);
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
}

int main(void)
{
    GMainLoop *loop = g_main_loop_new(NULL, FALSE);
    pthread_t worker;
    if (pthread_create(&worker, NULL, write_from_worker, NULL) != 0)
        return 2;
    /* The worker has long finished when the timer fires, yet no lock, join
     * or atomic orders its write before this read. */
    g_timeout_add(50, read_in_main_loop_callback, loop);
    g_main_loop_run(loop);
    pthread_join(worker, NULL);
    g_main_loop_unref(loop);
    return 0;
}
