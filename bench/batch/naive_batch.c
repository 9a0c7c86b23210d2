// SPDX-License-Identifier: MIT
/* The yardstick for kvur-cli --batch: the plain way to answer the same
 * {"a":"…","b":"…","c":"…"} lines, with the wrong arithmetic. It finds the
 * three texts with strstr, reads them with strtod, computes b*b-4*a*c in
 * doubles and prints an answer of the same shape with printf("%.15G").
 * No checks beyond what the C library gives; only the final flush counts. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The text after key up to the next '"'; 0 when the key is missing. */
static int field(const char *line, const char *key, const char **text, int *length) {
    const char *at = strstr(line, key);
    if (at == NULL) {
        return 0;
    }
    *text = at + strlen(key);
    const char *end = strchr(*text, '"');
    if (end == NULL) {
        return 0;
    }
    *length = (int)(end - *text);
    return 1;
}

static unsigned long long bits(double value) {
    uint64_t word;
    memcpy(&word, &value, sizeof word);
    return (unsigned long long)word;
}

int main(void) {
    char *line = NULL;
    size_t capacity = 0;
    while (getline(&line, &capacity, stdin) > 0) {
        const char *at, *bt, *ct;
        int al, bl, cl;
        if (!field(line, "\"a\":\"", &at, &al) || !field(line, "\"b\":\"", &bt, &bl) ||
            !field(line, "\"c\":\"", &ct, &cl)) {
            fputs("{\"error\":\"BadRequest\",\"message\":\"not a request\"}\n", stdout);
            continue;
        }
        double a = strtod(at, NULL), b = strtod(bt, NULL), c = strtod(ct, NULL);
        double d = b * b - 4 * a * c;
        const char *verdict = d > 0 ? "Уравнение имеет два корня"
                              : d == 0 ? "Уравнение имеет один корень"
                                       : "Уравнение не имеет  корней";
        printf("{\"a\":\"%016llx\",\"b\":\"%016llx\",\"c\":\"%016llx\",\"d\":\"%016llx\","
               "\"report\":\"D=%.*s*%.*s-4*%.*s*%.*s=%.15G\",\"verdict\":\"%s\"}\n",
               bits(a), bits(b), bits(c), bits(d), bl, bt, bl, bt, al, at, cl, ct, d, verdict);
    }
    free(line);
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
