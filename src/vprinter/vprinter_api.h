/* The virtual printer as a module loaded at run time: a C interface, so
 * that the program needs none of the module's libraries until a "pdf:"
 * destination is first used. */
#ifndef KOSMORA_VPRINTER_API_H
#define KOSMORA_VPRINTER_API_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KOSMORA_VPRINTER_MODULE "kosmora-vprinter.so"
#define KOSMORA_VPRINTER_ENTRY "kosmora_vprinter_api"
#define KOSMORA_VPRINTER_API_VERSION 2

typedef struct KosmoraVirtualPrinter KosmoraVirtualPrinter;

typedef struct KosmoraVirtualPrinterApi {
  int version;
  /* Opens a printer for "FOLDER[,paper=letter|a4]" (the destination
   * without "pdf:"). The folder is created when the first page is written.
   * NULL for a bad destination; the reason is written to error. */
  KosmoraVirtualPrinter* (*open)(const char* options, char* error, size_t error_size);
  /* Feeds bytes; 0 when every page they finished was written, -1 when one
   * could not be (see last_error). */
  int (*write)(KosmoraVirtualPrinter* printer, const void* data, size_t size);
  /* Ends the print job: a last page that has something on it but no form
   * feed is written. 0 or -1 as for write. */
  int (*end_job)(KosmoraVirtualPrinter* printer);
  /* The file name (without folder) of the last PDF page written, or "". */
  const char* (*last_page)(const KosmoraVirtualPrinter* printer);
  /* Why the last write or end_job failed. */
  const char* (*last_error)(const KosmoraVirtualPrinter* printer);
  /* Ends the job and frees the printer. */
  void (*close)(KosmoraVirtualPrinter* printer);
  /* Says which printer the bytes are for, by the setup's printer letter:
   * 'N' nine-pin, 'T' twenty-four-pin, 'L' laser, 0 not known. A
   * dot-matrix page is placed as that printer prints it, from the page
   * being read on. */
  void (*set_printer_kind)(KosmoraVirtualPrinter* printer, char printer_letter);
} KosmoraVirtualPrinterApi;

typedef const KosmoraVirtualPrinterApi* (*KosmoraVirtualPrinterEntry)(void);

#ifdef __cplusplus
}
#endif

#endif
