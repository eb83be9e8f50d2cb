/* tbudf: the server-side functions the stored procedures call.
 *
 * Calling conventions are those of the DECLARE EXTERNAL FUNCTION statements
 * in sql/functions.sql: arguments by reference; numbers returned by value;
 * DATE and CSTRING results returned in memory from ib_util_malloc, which the
 * engine frees (FREE_IT).
 *
 * Dates are ISC dates: days since 17 November 1858; times count 1/10000 s. */

#include <ib_util.h>
#include <ibase.h>
#include <math.h>
#include <string.h>

#define TBUDF_EXPORT __attribute__((visibility("default")))

/* Days from 1 March of year 0 of the proleptic Gregorian calendar to
 * 17 November 1858 (day 0 of ISC dates), for the civil-date conversion below. */
static const long kMjdToEpoch = 678881L;

static void CivilFromDays(long mjd, int* year, int* month, int* day) {
  /* Days since 0000-03-01, then the 400-year cycle arithmetic. */
  long z = mjd + kMjdToEpoch;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  *day = (int)(doy - (153 * mp + 2) / 5 + 1);
  *month = (int)(mp < 10 ? mp + 3 : mp - 9);
  *year = (int)(yoe + era * 400 + (*month <= 2));
}

static long DaysFromCivil(int year, int month, int day) {
  long y = year - (month <= 2);
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153L * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - kMjdToEpoch;
}

static int IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

static int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

/* Absolute value. */
TBUDF_EXPORT double udf_Abs(double* value) { return fabs(*value); }

/* Day of the month, 1 to 31. */
TBUDF_EXPORT short udf_Day(ISC_TIMESTAMP* value) {
  int year, month, day;
  CivilFromDays(value->timestamp_date, &year, &month, &day);
  return (short)day;
}

/* Day of the week: 0 Sunday, 1 Monday ... 6 Saturday (day 0 was a Wednesday). */
TBUDF_EXPORT short udf_WeekDay(ISC_DATE* value) {
  long w = ((long)*value + 3) % 7;
  return (short)(w < 0 ? w + 7 : w);
}

/* The date moved by the given number of months; a day the target month does
 * not have becomes that month's last day (31 January + 1 = 28/29 February). */
TBUDF_EXPORT ISC_DATE* udf_IncMonth(ISC_DATE* value, ISC_LONG* months) {
  ISC_DATE* result = (ISC_DATE*)ib_util_malloc(sizeof(ISC_DATE));
  int year, month, day;
  long total;
  CivilFromDays(*value, &year, &month, &day);
  total = (long)year * 12 + (month - 1) + *months;
  year = (int)(total >= 0 ? total / 12 : (total - 11) / 12);
  month = (int)(total - (long)year * 12) + 1;
  if (day > DaysInMonth(year, month)) day = DaysInMonth(year, month);
  *result = (ISC_DATE)DaysFromCivil(year, month, day);
  return result;
}

/* 0 for a null argument (declared NULL: it arrives as a null pointer). */
TBUDF_EXPORT double udf_NVL(double* value) { return value ? *value : 0.0; }

/* The text without leading and trailing blanks (spaces and control
 * characters, as the program's own trimming does). */
TBUDF_EXPORT char* udf_Trim(char* text) {
  const unsigned char* start = (const unsigned char*)text;
  const unsigned char* end;
  size_t length;
  char* result;
  while (*start && *start <= ' ') ++start;
  end = start + strlen((const char*)start);
  while (end > start && end[-1] <= ' ') --end;
  length = (size_t)(end - start);
  result = (char*)ib_util_malloc(length + 1);
  memcpy(result, start, length);
  result[length] = '\0';
  return result;
}

/* Whole seconds from the first timestamp to the second. */
TBUDF_EXPORT ISC_INT64 udf_SecondsBetween(ISC_TIMESTAMP* from, ISC_TIMESTAMP* to) {
  ISC_INT64 days = (ISC_INT64)to->timestamp_date - (ISC_INT64)from->timestamp_date;
  ISC_INT64 ticks = (ISC_INT64)to->timestamp_time - (ISC_INT64)from->timestamp_time;
  ISC_INT64 total = days * 86400 * 10000 + ticks;
  return total / 10000;
}
